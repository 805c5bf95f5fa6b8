// Feeds arbitrary bytes to the three readers of a sweep folder's files, the
// ones merge and --resume trust: the table (sweep.csv), the rows file
// (sweep-rows.csv) and the plan record (sweep-plan.json). Each must return
// what its writer could have written, or throw std::runtime_error; any other
// exception escapes and stops the fuzzer. What one accepts must read back
// the same once written again.
#include "sweep/PlanDifference.h"
#include "sweep/SweepCsv.h"
#include "sweep/SweepRecord.h"
#include "sweep/SweepRowsFile.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A wrong answer must stop the fuzzer just as a crash does.
void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

std::string TableText(const std::vector<SweepRow>& rows)
{
    std::ostringstream out;
    WriteSweepCsv(out, rows);
    return out.str();
}

void CheckTable(const std::string& text)
{
    std::istringstream in(text);
    std::vector<SweepRow> rows;
    try {
        rows = ReadSweepCsv(in, "sweep.csv");
    } catch (const std::runtime_error&) {
        return;
    }
    // Written once, the text is the table's own: reading and writing it again changes nothing.
    const std::string written = TableText(rows);
    std::istringstream again(written);
    Require(TableText(ReadSweepCsv(again, "again")) == written);
}

void CheckRows(const std::string& text)
{
    std::istringstream in(text);
    std::vector<IndexedSweepRow> rows;
    try {
        rows = ReadSweepRows(in, "sweep-rows.csv");
    } catch (const std::runtime_error&) {
        return;
    }
    // Never more rows than whole lines after the header.
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    Require(rows.size() + 1 <= lines);
    for (const IndexedSweepRow& row : rows) {
        const std::string line = SweepCsvLine(row.Row);
        Require(SweepCsvLine(ParseSweepCsvLine(line)) == line);
    }
}

void CheckRecord(const std::string& text)
{
    std::istringstream in(text);
    SweepRecord record;
    try {
        record = ReadSweepRecord(in, "sweep-plan.json");
    } catch (const std::runtime_error&) {
        return;
    }
    Require(!record.Shards.empty() && record.Shards.front() >= 1 && record.Shards.back() <= record.ShardCount);
    Require(static_cast<long long>(record.Plan.Degrees.size()) * record.Plan.Seeds <= MostSweepNetworks);
    std::stringstream written;
    WriteSweepRecord(written, record);
    const SweepRecord again = ReadSweepRecord(written, "again");
    Require(!DifferenceOfSweeps(record, again).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckTable(text);
    CheckRows(text);
    CheckRecord(text);
    return 0;
}
