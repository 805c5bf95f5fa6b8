#include "network/LinkFileReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::string_view WithoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

class LineReader {
public:
    LineReader(const std::string& name, std::size_t nodes) : name_(name), nodes_(nodes) {}

    [[noreturn]] void Refuse(std::size_t line, const std::string& fault) const
    {
        throw LinkFileError(name_, "line " + std::to_string(line) + ": " + fault);
    }

    int Id(std::string_view field, std::size_t line) const
    {
        const std::string_view text = Trimmed(field);
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            Refuse(line, "\"" + std::string(field) + "\" is not a node id");
        if (value < 0 || static_cast<unsigned long long>(value) >= nodes_)
            Refuse(line, "node " + std::string(text) + " is not in the network of " + std::to_string(nodes_) + " nodes (ids 0 to " +
                             std::to_string(nodes_) + " - 1)");
        return static_cast<int>(value);
    }

    std::pair<int, int> Link(std::string_view text, std::size_t line) const
    {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
            Refuse(line, "\"" + std::string(text) + "\" is not a link: it must be two node ids, SOURCE,TARGET");
        const int source = Id(text.substr(0, comma), line);
        const int target = Id(text.substr(comma + 1), line);
        if (source == target)
            Refuse(line, "node " + std::to_string(source) + " is linked to itself");
        return {source, target};
    }

private:
    const std::string& name_;
    std::size_t nodes_;
};

// Every link in both directions, sorted and without repeats, as lists.
NeighbourLists ListsOf(std::vector<std::pair<int, int>> directed, std::size_t nodes)
{
    std::sort(directed.begin(), directed.end());
    directed.erase(std::unique(directed.begin(), directed.end()), directed.end());
    NeighbourLists lists;
    lists.Offsets.assign(nodes + 1, 0);
    lists.Ids.reserve(directed.size());
    for (const auto& [from, to] : directed) {
        ++lists.Offsets[static_cast<std::size_t>(from) + 1];
        lists.Ids.push_back(to);
    }
    for (std::size_t i = 0; i < nodes; ++i)
        lists.Offsets[i + 1] += lists.Offsets[i];
    return lists;
}

}  // namespace

NeighbourLists ParseLinkText(std::string_view text, const std::string& name, std::size_t nodes)
{
    const LineReader reader(name, nodes);
    std::vector<std::pair<int, int>> directed;
    bool header = false;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = WithoutCarriageReturn(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (Trimmed(line).empty())
            continue;
        if (!header) {
            if (Trimmed(line) != "source,target")
                reader.Refuse(number, "the header must be \"source,target\", not \"" + std::string(line) + "\"");
            header = true;
            continue;
        }
        const auto [source, target] = reader.Link(line, number);
        directed.emplace_back(source, target);
        directed.emplace_back(target, source);
    }
    if (!header)
        throw LinkFileError(name, "the file is empty: it must begin with the header \"source,target\"");
    return ListsOf(std::move(directed), nodes);
}

NeighbourLists ListsOfLinks(const std::vector<std::pair<int, int>>& links, std::size_t nodes, const std::string& name)
{
    std::vector<std::pair<int, int>> directed;
    directed.reserve(2 * links.size());
    for (std::size_t row = 0; row < links.size(); ++row) {
        const auto [source, target] = links[row];
        for (const int id : {source, target})
            if (id < 0 || static_cast<std::size_t>(id) >= nodes)
                throw LinkFileError(name, "row " + std::to_string(row) + ": node " + std::to_string(id) +
                                              " is not in the network of " + std::to_string(nodes) + " nodes");
        if (source == target)
            throw LinkFileError(name, "row " + std::to_string(row) + ": node " + std::to_string(source) + " is linked to itself");
        directed.emplace_back(source, target);
        directed.emplace_back(target, source);
    }
    return ListsOf(std::move(directed), nodes);
}

NeighbourLists ReadLinkFile(const std::string& path, std::size_t nodes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int error = errno;
        throw LinkFileError(path, std::string("cannot open the file: ") + std::strerror(error), error == 0 ? EIO : error);
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        const int error = errno;
        throw LinkFileError(path, std::string("cannot read the file: ") + std::strerror(error), error == 0 ? EIO : error);
    }
    const std::string text = std::move(content).str();
    return ParseLinkText(text, path, nodes);
}
