/*
 * Keeps the finished rows of a sweep on disk and reads them back after an interruption. The
 * constructor writes the header and the known rows as a whole file, then holds a descriptor to
 * which Append adds one line at a time. Constructor and Append both build their lines with LineOf,
 * and ParseLine undoes it: the index up to the first comma, the rest a line of sweep.csv. The
 * closing line break marks a line as complete, and ReadSweepRows relies on it.
 */
#include "sweep/SweepRowsFile.h"

#include "model/QuotedExcerpt.h"
#include "output/AtomicFile.h"
#include "output/OutputError.h"
#include "sweep/SweepCsv.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view IndexColumn = "index,";

bool IsRowsHeader(std::string_view line)
{
    return line.starts_with(IndexColumn) && ColumnsOfHeader(line.substr(IndexColumn.size())).has_value();
}

std::string LineOf(std::size_t index, const SweepRow& row) { return std::to_string(index) + ',' + SweepCsvLine(row) + '\n'; }

IndexedSweepRow ParseLine(std::string_view line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        throw std::invalid_argument("no grid index");
    IndexedSweepRow indexed;
    // The number must end exactly at the comma: "12x," stops at the x and is refused, as are a
    // minus sign and an index too large for its type.
    const auto [end, error] = std::from_chars(line.data(), line.data() + comma, indexed.Index);
    if (comma == 0 || error != std::errc() || end != line.data() + comma)
        throw std::invalid_argument("not a grid index: " + QuotedExcerpt(line.substr(0, comma)));
    indexed.Row = ParseSweepCsvLine(line.substr(comma + 1));
    return indexed;
}

}  // namespace

std::string SweepRowsHeader(const SweepColumns& columns)
{
    return std::string(IndexColumn) + SweepCsvHeaderOf(columns);
}

std::vector<IndexedSweepRow> ReadSweepRows(std::istream& in, const std::string& name)
{
    std::string line;
    // eof() is set when the header lacks its line break, so a torn header is an error, unlike a
    // torn last row, which is dropped.
    if (!std::getline(in, line) || in.eof() || !IsRowsHeader(line))
        throw std::runtime_error(name + ": line 1: not the header of a sweep's rows file");
    std::vector<IndexedSweepRow> rows;
    // A line cut off by the end of the file is the one a kill tore.
    for (int number = 2; std::getline(in, line) && !in.eof(); ++number) {
        try {
            rows.push_back(ParseLine(line));
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(name + ": line " + std::to_string(number) + ": " + error.what());
        }
    }
    return rows;
}

SweepRowsFile::SweepRowsFile(std::string path, const std::vector<IndexedSweepRow>& rows, const SweepColumns& columns)
    : path_(std::move(path))
{
    AtomicFile file(path_);
    file.Stream() << SweepRowsHeader(columns) << '\n';
    for (const IndexedSweepRow& row : rows)
        file.Stream() << LineOf(row.Index, row.Row);
    file.Commit();
    // Opened only after the commit, so that the descriptor belongs to the new file. There is no
    // O_CREAT: a file that has vanished is an error.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0)
        throw OutputError(path_, std::string("cannot open for appending: ") + std::strerror(errno));
}

SweepRowsFile::~SweepRowsFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The source is left with -1, which its destructor takes as nothing to close.
SweepRowsFile::SweepRowsFile(SweepRowsFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1))
{
}

SweepRowsFile& SweepRowsFile::operator=(SweepRowsFile&& other) noexcept
{
    // Without this test, assigning an object to itself would close the descriptor it goes on
    // using.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void SweepRowsFile::Append(std::size_t index, const SweepRow& row)
{
    const std::string line = LineOf(index, row);
    std::string_view left = line;
    // A write may take only part of the line: if 50 of 80 bytes go out, the next turn sends the
    // other 30. One interrupted by a signal is repeated.
    while (!left.empty()) {
        const ssize_t written = ::write(fd_, left.data(), left.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so EIO stands in for it; going on would loop without
        // end.
        if (written <= 0)
            throw OutputError(path_, std::string("cannot append a row: ") + std::strerror(written < 0 ? errno : EIO));
        left.remove_prefix(static_cast<std::size_t>(written));
    }
}
