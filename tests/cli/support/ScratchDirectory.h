#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh folder for one test's files, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();

    std::string PathOf(std::string_view name) const;
    // Writes `content` to the file `name` in the folder and returns its path.
    std::string Write(std::string_view name, std::string_view content) const;

private:
    std::filesystem::path path_;
};

std::string ReadWholeFile(const std::string& path);
