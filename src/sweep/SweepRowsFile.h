#pragma once

#include "sweep/SweepCsv.h"
#include "sweep/SweepRow.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// sweep-rows.csv: the rows of a sweep as its networks finish, in the order
// they finish, each after its grid index:
//   index,target_degree,degree,...,seconds
// with the columns of its sweep.csv (index,detector,links,target_degree,...).
// Each line reaches the file in one write, so that a killed sweep leaves at
// most its last line torn; the reader drops a last line without its line break.
// Files of earlier versions have no links in the header, and rows that begin
// with the link model: they read as well.
std::string SweepRowsHeader(const SweepColumns& columns = {});

struct IndexedSweepRow {
    std::size_t Index = 0;  // in the whole grid
    SweepRow Row;
};

// The whole lines after the header, in file order. Throws std::runtime_error
// naming `name` and the line for a file that is not a rows file.
std::vector<IndexedSweepRow> ReadSweepRows(std::istream& in, const std::string& name);

// A rows file open for appending; the descriptor is its own.
class SweepRowsFile {
public:
    // Replaces whatever is at `path`, whole, with the header and `rows`,
    // then keeps it open for appending. Throws OutputError naming the path.
    // The header has `columns`, which the rows must have.
    SweepRowsFile(std::string path, const std::vector<IndexedSweepRow>& rows, const SweepColumns& columns = {});
    ~SweepRowsFile();
    SweepRowsFile(SweepRowsFile&& other) noexcept;
    SweepRowsFile& operator=(SweepRowsFile&& other) noexcept;
    SweepRowsFile(const SweepRowsFile&) = delete;
    SweepRowsFile& operator=(const SweepRowsFile&) = delete;

    // One line, in one write unless the system takes only part of it.
    // Throws OutputError naming the path when it cannot be written.
    void Append(std::size_t index, const SweepRow& row);

private:
    std::string path_;
    int fd_ = -1;
};
