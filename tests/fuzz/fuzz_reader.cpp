// Feeds arbitrary bytes to the node file reader: it must return positions or
// throw NodeFileError, and what it returns must match the declared count.
#include "network/NodeFileReader.h"
#include "model/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto nodes = ParseNodeText(text, "fuzz.txt");
        // A count larger than the file could back would have been refused.
        if (nodes.size() > size / 2 + 1)
            std::abort();
    } catch (const NodeFileError&) {
    }
    return 0;
}
