/*
 * Owns a uniquely named folder from construction to destruction and writes test files into it.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

TempDir::TempDir()
{
    // mkdtemp: a name no other test, process or earlier run has.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvolen-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this
    // succeeds.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // A filesystem error thrown out of a destructor would end the program, so it goes into the
    // error_code instead.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::PathOf(std::string_view name) const { return (path_ / name).string(); }

std::string TempDir::Write(std::string_view name, std::string_view text) const
{
    const std::string file = PathOf(name);
    // Opening truncates an existing file of that name, so a second Write replaces the first.
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file);
    return file;
}
