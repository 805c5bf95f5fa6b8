/*
 * Builds fixture paths under TARVOLEN_FIXTURES and loads files whole, throwing when one cannot be
 * opened.
 */
#include "support/Fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string FixturePath(const std::string& name) { return std::string(TARVOLEN_FIXTURES) + "/" + name; }

std::string ReadFixture(const std::string& name) { return ReadWholeFile(FixturePath(name)); }

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // An empty file gives an empty string, not an error.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
