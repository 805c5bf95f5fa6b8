#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A folder of its own for one test, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes `text` byte for byte to a file of that name in the folder; returns its path.
    std::string Write(const std::string& name, std::string_view text) const;

private:
    std::filesystem::path path_;
};

// The path of one of the shared coordinate fixtures.
std::string FixturePath(const std::string& name);
