/*
 * Turns comma separated link text into one neighbour list per node. A parser is fed blocks of
 * bytes, cuts them into lines, takes the first non-blank line as the header and checks each later
 * line before its link goes into a block store. Once the input ends, the parser is consumed: the
 * store counts the links at each node, lays both directions out in one id array with offsets, then
 * sorts each list and drops repeats. Text, streams and files share this path, while links already
 * in memory skip the parser and enter the store after checks of their own. Bad input ends the work
 * with a LinkFileError that names the source.
 */
#include "network/LinkFileReader.h"

#include "model/QuotedExcerpt.h"
#include "model/StopPoll.h"
#include "network/LinkFileHeader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Lines are cut at the line feed alone, so a file with CRLF ends leaves a CR on each line. One is
// removed: "3,4\r" becomes "3,4".
std::string_view WithoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view Trimmed(std::string_view text) { return WithoutBlanks(text); }

std::string Bytes(unsigned long long count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

// The links as they are read, in blocks of a fixed size: memory grows a
// block at a time, never by doubling one array, so that what is held stays
// close to what is counted against the budget.
class LinkStore {
public:
    // Both ids must already be checked against the node count: Lists uses them as indexes without
    // a test.
    void Add(int source, int target)
    {
        // A new block is opened only when the last one is full, so every block but the last holds
        // exactly BlockLinks links. Both loops that read the blocks rely on this. Link 4097 opens
        // the second block and lands in its slot 0.
        if (blocks_.empty() || used_ == BlockLinks) {
            blocks_.push_back(std::make_unique<std::pair<int, int>[]>(BlockLinks));
            used_ = 0;
        }
        blocks_.back()[used_++] = {source, target};
        ++count_;
    }

    std::size_t Count() const { return count_; }

    // Every link in both directions, each list sorted and without repeats.
    // A block is freed as soon as its links are in the lists. Throws
    // WorkStopped once `stop` is requested, read a block of links at a time.
    NeighbourLists Lists(std::size_t nodes, const WorkStop* stop) &&
    {
        NeighbourLists lists;
        std::vector<std::size_t>& offsets = lists.Offsets;
        // Each node's count goes one slot above its own index, so that the running sum below
        // leaves its start at its index. For 3 nodes and the links 0-1 and 1-2 the counts are
        // {0,1,2,1}.
        offsets.assign(nodes + 1, 0);
        ForEach([&](int source, int target) {
            ++offsets[static_cast<std::size_t>(source) + 1];
            ++offsets[static_cast<std::size_t>(target) + 1];
        });
        // In the same example the sums become {0,1,3,4}: node 1's ids take places 1 and 2, and the
        // last entry is the total.
        for (std::size_t i = 0; i < nodes; ++i)
            offsets[i + 1] += offsets[i];
        // Filled with offsets[i] as node i's cursor, which leaves it at
        // node i + 1's start: shifted back by one afterwards.
        lists.Ids.resize(2 * count_);
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            ThrowIfStopped(stop);
            const std::size_t used = b + 1 == blocks_.size() ? used_ : BlockLinks;
            for (std::size_t k = 0; k < used; ++k) {
                const auto [source, target] = blocks_[b][k];
                lists.Ids[offsets[static_cast<std::size_t>(source)]++] = target;
                lists.Ids[offsets[static_cast<std::size_t>(target)]++] = source;
            }
            // From here the store can't be read again, which is why Lists can be called only on a
            // store that is given up.
            blocks_[b].reset();
        }
        // Runs downwards so that each entry is read before it is overwritten. In the example the
        // filling left {1,3,4,4}, and the shift restores {0,1,3,4}.
        for (std::size_t i = nodes; i > 0; --i)
            offsets[i] = offsets[i - 1];
        offsets[0] = 0;
        Deduplicate(lists, stop);
        return lists;
    }

private:
    static constexpr std::size_t BlockLinks = 4096;

    // Calls `visit` for each stored link in the order of adding, and frees nothing, so the blocks
    // are still there for the filling pass.
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const std::size_t used = b + 1 == blocks_.size() ? used_ : BlockLinks;
            for (std::size_t k = 0; k < used; ++k)
                visit(blocks_[b][k].first, blocks_[b][k].second);
        }
    }

    // Sorts each list and drops its repeats, closing the gaps they leave.
    static void Deduplicate(NeighbourLists& lists, const WorkStop* stop)
    {
        const std::size_t nodes = lists.Offsets.size() - 1;
        // `begin` reads in the old layout and `kept` writes in the closed-up one. `kept` never
        // passes `begin`, so no list is overwritten before its turn. The link 0-1 given twice
        // makes Ids {1,1,0,0} with Offsets {0,2,4}, which end as {1,0} and {0,1,2}.
        std::size_t kept = 0;
        std::size_t begin = 0;
        StopPoll poll(stop);
        for (std::size_t i = 0; i < nodes; ++i) {
            poll.Check(static_cast<std::int64_t>(i));
            // Read before the same entry is replaced by the closed-up end. It is carried on in
            // `begin`, as the next list's old start is then no longer in Offsets.
            const std::size_t end = lists.Offsets[i + 1];
            const auto first = lists.Ids.begin() + static_cast<std::ptrdiff_t>(begin);
            const auto last = lists.Ids.begin() + static_cast<std::ptrdiff_t>(end);
            std::sort(first, last);
            const auto unique = std::unique(first, last);
            std::copy(first, unique, lists.Ids.begin() + static_cast<std::ptrdiff_t>(kept));
            kept += static_cast<std::size_t>(unique - first);
            lists.Offsets[i + 1] = kept;
            begin = end;
        }
        lists.Ids.resize(kept);
    }

    std::vector<std::unique_ptr<std::pair<int, int>[]>> blocks_;
    // Links in the last block; the blocks before it are full.
    std::size_t used_ = 0;
    // Links added, repeats included, because repeats are dropped only in Lists. The parser holds
    // this count against its budget.
    std::size_t count_ = 0;
};

// The lines of a link file, fed block by block as they are read.
class LinkParser {
public:
    // The budget becomes a number of links, rounded down, so that each line needs one comparison
    // of counts and no multiplication.
    LinkParser(const std::string& name, std::size_t nodes, std::size_t budget, const std::optional<LinkFilter>& filter)
        : name_(name), nodes_(nodes), budget_(budget), mostLinks_(budget / LinkFileBytesPerLink), filter_(filter)
    {
    }

    // A line that lies within one block is parsed in place; one that crosses blocks is gathered in
    // partial_ first. Fed "0,1\n2," and then "3\n", the first call parses "0,1" and keeps "2,",
    // and the second completes and parses "2,3".
    void Feed(std::string_view block)
    {
        while (!block.empty()) {
            const std::size_t end = block.find('\n');
            if (end == std::string_view::npos) {
                Keep(block);
                return;
            }
            if (partial_.empty()) {
                Line(block.substr(0, end));
            } else {
                Keep(block.substr(0, end));
                Line(partial_);
                // Cleared only after Line returns, since Line works on a view of this string.
                partial_.clear();
            }
            block.remove_prefix(end + 1);
        }
    }

    NeighbourLists Finish(const WorkStop* stop = nullptr) &&
    {
        // The last line may lack a line feed; it is still waiting in partial_ and must be parsed
        // before the header test, as it may be the header itself.
        if (!partial_.empty())
            Line(partial_);
        // Blank lines don't count as a header, so a file holding nothing else is reported as empty
        // too.
        if (!header_)
            throw LinkFileError(name_, "the file is empty: it must begin with a header naming the columns source and "
                                       "target, such as \"source,target\"");
        return std::move(links_).Lists(nodes_, stop);
    }

private:
    // The message takes number_ as it stands, so a line must be counted before anything in it is
    // refused.
    [[noreturn]] void Refuse(const std::string& fault) const
    {
        throw LinkFileError(name_, "line " + std::to_string(number_) + ": " + fault);
    }

    // A line that runs on past a block's end is kept until it ends, but
    // never beyond the limit (and a CR): one that long is refused at once.
    void Keep(std::string_view piece)
    {
        // Can't wrap below zero: partial_ never holds more than the limit plus one, because a
        // piece that exceeds the room throws. The extra place lets a line of exactly the limit
        // keep its CR, which Line removes before it measures.
        const std::size_t room = LinkFileLineLimit + 1 - partial_.size();
        partial_.append(piece.substr(0, room));
        if (piece.size() > room) {
            // Line, which normally counts, is never reached for this line.
            ++number_;
            TooLong(partial_);
        }
    }

    // Told alike however much of the line was read, so that the message
    // does not depend on where the blocks end.
    [[noreturn]] void TooLong(std::string_view line) const
    {
        const std::string quoted = QuotedStart(line, LinkFileLineLimit);
        if (!header_)
            Refuse("the header must name the columns source and target, not " + quoted);
        if (columns_.Count == 2)
            Refuse(quoted + " is too long for a link, which is two node ids, SOURCE,TARGET");
        Refuse(quoted + " is too long for a link, which is two node ids and a few measurements");
    }

    void Line(std::string_view whole)
    {
        // Blank lines are counted before they are skipped, so the numbers in messages match the
        // file's own lines.
        ++number_;
        const std::string_view line = WithoutCarriageReturn(whole);
        if (line.size() > LinkFileLineLimit)
            TooLong(line);
        if (Trimmed(line).empty())
            return;
        if (!header_) {
            // The header reader knows neither the file nor the line, so its message is passed on
            // through Refuse, which adds both.
            try {
                columns_ = ReadLinkHeader(line, filter_);
            } catch (const LinkHeaderError& error) {
                Refuse(error.what());
            }
            header_ = true;
            return;
        }
        const auto [source, target, kept] = Link(line);
        // A link the filter drops has passed every check on its line, but it takes no storage and
        // doesn't count against the budget.
        if (!kept)
            return;
        // Tested before Add, so the store never exceeds the budgeted count; a budget too small for
        // one link refuses the first link kept.
        if (links_.Count() == mostLinks_)
            RefuseOverBudget();
        links_.Add(source, target);
    }

    [[noreturn]] void RefuseOverBudget() const
    {
        // Includes the link being refused, which is not in the store.
        const std::size_t links = links_.Count() + 1;
        const long double bytes = static_cast<long double>(links) * LinkFileBytesPerLink;
        throw LinkFileError(name_,
                            "line " + std::to_string(number_) + ": " + std::to_string(links) + " links need " +
                                Bytes(static_cast<unsigned long long>(bytes)) +
                                " as they are read and listed, more than the memory budget of " + Bytes(budget_),
                            LinkFileError::Fault::OverBudget);
    }

    int Id(std::string_view field) const
    {
        const std::string_view text = Trimmed(field);
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the whole trimmed cell: an empty cell, "3x", "+3" and a value too
        // large for long long all end here. "-1" parses and is refused by the range test below.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            Refuse(QuotedExcerpt(field) + " is not a node id");
        if (value < 0 || static_cast<unsigned long long>(value) >= nodes_)
            Refuse("node " + std::to_string(value) + " is not in the network of " + std::to_string(nodes_) +
                   " nodes (ids 0 to " + std::to_string(nodes_) + " - 1)");
        // Fits because the value is below nodes_, provided the node count itself lies in the range
        // of int.
        return static_cast<int>(value);
    }

    // Ids in quotes are told how to write them, as spreadsheets quote what they export.
    void RefuseQuotedIds(std::string_view sourceCell, std::string_view targetCell) const
    {
        const std::string_view source = Trimmed(sourceCell);
        const std::string_view target = Trimmed(targetCell);
        const auto bare = [](std::string_view cell) { return InsideQuotes(cell).value_or(cell); };
        const bool quoted = InsideQuotes(source) || InsideQuotes(target);
        // One quoted id is enough, but both must be whole numbers once unquoted. Otherwise this
        // returns and Id gives its general message, as for "a",4.
        if (!quoted || !IsWholeNumber(Trimmed(bare(source))) || !IsWholeNumber(Trimmed(bare(target))))
            return;
        if (columns_.Count == 2)
            Refuse("ids must be bare numbers: write " + std::string(Trimmed(bare(source))) + "," +
                   std::string(Trimmed(bare(target))) + " not " + std::string(source) + "," + std::string(target));
        // With further columns only one cell is quoted back, the source when both are in quotes.
        const std::string_view cell = InsideQuotes(source) ? source : target;
        Refuse("ids must be bare numbers: write " + std::string(Trimmed(bare(cell))) + " not " + std::string(cell));
    }

    // The cells of a line that the reader takes, found in one pass.
    struct Cells {
        std::string_view Source, Target, Filtered;
        std::size_t Count = 0;
    };

    // Every comma separates, even one inside quotes, and empty cells count: "1,2," has three.
    // Counting goes on past the wanted columns so that Link can compare the total with the header.
    // The cells are views into `text`.
    Cells CellsOf(std::string_view text) const
    {
        Cells cells;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = text.find(',', start);
            const std::string_view cell =
                text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
            if (cells.Count == columns_.Source)
                cells.Source = cell;
            if (cells.Count == columns_.Target)
                cells.Target = cell;
            if (columns_.Filtered && cells.Count == *columns_.Filtered)
                cells.Filtered = cell;
            ++cells.Count;
            if (comma == std::string_view::npos)
                return cells;
            start = comma + 1;
        }
    }

    struct ReadLink {
        int Source = 0;
        int Target = 0;
        bool Kept = true;  // whether it passes the filter
    };

    ReadLink Link(std::string_view text) const
    {
        const Cells cells = CellsOf(text);
        // Comes first because a short line would leave some of the wanted cells unset.
        if (cells.Count != columns_.Count) {
            if (columns_.Count == 2)
                Refuse(QuotedExcerpt(text) + " is not a link: it must be two node ids, SOURCE,TARGET");
            Refuse(QuotedExcerpt(text) + " is not a link: it holds " + std::to_string(cells.Count) +
                   (cells.Count == 1 ? " column" : " columns") + ", the header names " + std::to_string(columns_.Count));
        }
        // Must precede Id, which would refuse a quoted id without telling how to write it.
        RefuseQuotedIds(cells.Source, cells.Target);
        ReadLink link;
        link.Source = Id(cells.Source);
        link.Target = Id(cells.Target);
        if (link.Source == link.Target)
            Refuse("node " + std::to_string(link.Source) + " is linked to itself");
        // Reached after the id checks, so a bad id is refused even on a line the filter would
        // drop.
        if (filter_) {
            double value = 0.0;
            if (!ParseFilterValue(cells.Filtered, value))
                Refuse(QuotedExcerpt(Trimmed(cells.Filtered)) + " in the column " + QuotedExcerpt(filter_->Column) +
                       " is not a number, which the filter " + filter_->Text + " needs");
            link.Kept = filter_->Keeps(value);
        }
        return link;
    }

    // This and filter_ are references: the caller's name and filter must outlive the parser.
    const std::string& name_;
    std::size_t nodes_;
    std::size_t budget_;
    std::size_t mostLinks_;
    std::string partial_;  // the line read so far, when it began in an earlier block
    std::size_t number_ = 0;  // of the line being parsed
    bool header_ = false;
    const std::optional<LinkFilter>& filter_;
    LinkColumns columns_;
    LinkStore links_;
};

}  // namespace

NeighbourLists ParseLinkText(std::string_view text, const std::string& name, std::size_t nodes, std::size_t memoryBudget,
                             const std::optional<LinkFilter>& filter)
{
    // The whole text is one block, so only a last line without a line feed is copied.
    LinkParser parser(name, nodes, memoryBudget, filter);
    parser.Feed(text);
    return std::move(parser).Finish();
}

NeighbourLists ListsOfLinks(const std::vector<std::pair<int, int>>& links, std::size_t nodes, const std::string& name,
                            const WorkStop* stop)
{
    LinkStore store;
    StopPoll poll(stop);
    // Rows are numbered from 0 in messages, unlike a file's lines, which start at 1. No budget or
    // filter applies here.
    for (std::size_t row = 0; row < links.size(); ++row) {
        poll.Check(static_cast<std::int64_t>(row));
        const auto [source, target] = links[row];
        // The negative test comes before the cast to an unsigned type. These checks keep Lists
        // within its arrays.
        for (const int id : {source, target})
            if (id < 0 || static_cast<std::size_t>(id) >= nodes)
                throw LinkFileError(name, "row " + std::to_string(row) + ": node " + std::to_string(id) +
                                              " is not in the network of " + std::to_string(nodes) + " nodes");
        if (source == target)
            throw LinkFileError(name, "row " + std::to_string(row) + ": node " + std::to_string(source) + " is linked to itself");
        store.Add(source, target);
    }
    return std::move(store).Lists(nodes, stop);
}

NeighbourLists ReadLinkStream(std::istream& input, const std::string& name, std::size_t nodes, std::size_t memoryBudget,
                              const std::optional<LinkFilter>& filter, const WorkStop* stop)
{
    // Small enough that reading never asks for a large block at once.
    constexpr std::size_t blockBytes = std::size_t{32} << 10;
    LinkParser parser(name, nodes, memoryBudget, filter);
    std::vector<char> block(blockBytes);
    // The last read usually comes up short and sets the stream's fail state. The bytes it did get
    // are still fed, by gcount, before the loop ends.
    while (input) {
        ThrowIfStopped(stop);
        input.read(block.data(), static_cast<std::streamsize>(block.size()));
        if (input.bad()) {
            // Copied at once, because building the message may change errno. EIO is the code given
            // when errno holds none.
            const int error = errno;
            throw LinkFileError(name, std::string("cannot read the file: ") + std::strerror(error), error == 0 ? EIO : error);
        }
        parser.Feed({block.data(), static_cast<std::size_t>(input.gcount())});
    }
    return std::move(parser).Finish(stop);
}

NeighbourLists ReadLinkFile(const std::string& path, std::size_t nodes, std::size_t memoryBudget,
                            const std::optional<LinkFilter>& filter, const WorkStop* stop)
{
    // On some systems a folder opens like a file and fails only when read, so it is tested first.
    // An error from the test itself is ignored: opening the file then reports the trouble.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw LinkFileError(path, "cannot open the file: it is a folder", EISDIR);
    // Binary mode passes the bytes on unchanged on every platform; the parser deals with CRLF
    // itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int error = errno;
        throw LinkFileError(path, std::string("cannot open the file: ") + std::strerror(error), error == 0 ? EIO : error);
    }
    // Only a failed allocation is translated here; a LinkFileError or WorkStopped passes through
    // as it is.
    try {
        return ReadLinkStream(file, path, nodes, memoryBudget, filter, stop);
    } catch (const std::bad_alloc&) {
        // Under a budget larger than the memory there is: the links file is still the one to blame.
        throw LinkFileError(path, "not enough memory for its links", LinkFileError::Fault::OverBudget);
    }
}
