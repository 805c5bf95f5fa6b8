#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

// A file that is written whole or not at all. The bytes go to a temporary
// file in the destination's folder; Commit() flushes it to the disk and
// renames it over the destination, so a reader, a kill or a full disk never
// sees a part of it. Destroyed without Commit(), it removes the temporary
// file and leaves the destination as it was.
//
// A destination that is not a regular file (a terminal, a pipe, /dev/null)
// cannot be replaced: it is written in place, every error still told.
// A symbolic link stays a link: the file it points to is replaced.
class AtomicFile {
public:
    // Throws OutputError naming `path` when the temporary file cannot be made.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::ostream& Stream();

    // Throws OutputError naming the path, with the system's reason, when any
    // write, the flush or the rename failed.
    void Commit();

private:
    class Sink;
    std::string path_;
    std::unique_ptr<Sink> sink_;
};

// The file a write to `path` replaces: through every symbolic link, so that
// the link itself is kept.
std::filesystem::path ReplacedFile(const std::string& path);

// Writes what `write` puts on its stream to `path` through an AtomicFile,
// or to `standardOutput` for "-".
void WriteOutputFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::ostream& standardOutput);

// The same for bytes made beforehand.
void WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& standardOutput);

// The path meaning standard output for every output option.
inline constexpr std::string_view StandardOutputPath = "-";
