/*
 * Cuts a short piece out of a path for the caption, stepping over whole UTF-8 characters so that
 * none is split.
 */
#include "network/CaptionSuffix.h"

namespace {
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string CaptionSuffix(const std::string& path)
{
    const std::size_t bracket = path.find('(');
    std::size_t start = bracket == std::string::npos ? 0 : bracket + 1;
    std::size_t end = start;
    // "net(450x).txt" gives "450"; a path that ends sooner gives what is left.
    for (int characters = 0; characters < 3 && end < path.size(); ++characters) {
        ++end;
        while (end < path.size() && IsContinuationByte(path[end]))
            ++end;
    }
    return "   " + path.substr(start, end - start);
}
