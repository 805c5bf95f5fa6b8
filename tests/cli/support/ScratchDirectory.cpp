/*
 * Gives a test a folder of its own under the system's temporary directory, with helpers to write
 * and read files there. The constructor settles the path that the other members build on. Files
 * are opened in binary mode, so bytes are not translated.
 */
#include "support/ScratchDirectory.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <system_error>

ScratchDirectory::ScratchDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvolen-cli-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the pattern must be writable and is the folder's
    // real path only afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder from " + pattern);
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory()
{
    // Keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::PathOf(std::string_view name) const { return (path_ / name).string(); }

std::string ScratchDirectory::Write(std::string_view name, std::string_view content) const
{
    const std::string path = PathOf(name);
    std::ofstream file(path, std::ios::binary);
    file << content;
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
