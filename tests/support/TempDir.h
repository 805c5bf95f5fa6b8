#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh folder of its own for one test's files, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string PathOf(std::string_view name) const;
    // Writes `text` byte for byte to the file `name` in the folder; returns its path.
    std::string Write(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path path_;
};
