/*
 * Checks the files of a command line without creating or opening one. CheckOutputs first compares
 * the paths with each other, then asks the file system about each output. Identity rests on device
 * and inode where a file exists, and on the canonical path where none does. The write checks
 * follow the way AtomicFile works, resolving the path with the same ReplacedFile, so they look at
 * the folder as well as the file.
 */
#include "output/OutputPaths.h"

#include "output/AtomicFile.h"
#include "output/OutputError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Both parts are needed: inode numbers repeat from one device to another.
struct FileKey {
    dev_t Device;
    ino_t Inode;
};

std::optional<FileKey> KeyOf(const std::string& path)
{
    // stat follows symbolic links, so a link and its target give the same key. Any failure, not
    // just a missing file, gives no key.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileKey{info.st_dev, info.st_ino};
}

fs::path CanonicalOf(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // Made absolute first, since weakly_canonical may leave a relative path relative when its
    // first part does not exist. It resolves the part that exists and tidies the rest, so
    // "new/../a.txt" and "a.txt" agree.
    const fs::path canonical = fs::weakly_canonical(error ? fs::path(path) : absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

bool IsStandardStream(const std::string& path) { return path == StandardOutputPath; }

std::string Quoted(const NamedFile& file) { return file.Option + " (" + file.Path + ")"; }

}  // namespace

bool SameFile(const std::string& a, const std::string& b)
{
    const std::optional<FileKey> first = KeyOf(a);
    const std::optional<FileKey> second = KeyOf(b);
    // If only one of them has a key they are different files; the paths are compared only when
    // neither has one.
    if (first || second)
        return first && second && first->Device == second->Device && first->Inode == second->Inode;
    return CanonicalOf(a) == CanonicalOf(b);
}

void CheckFileRoles(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs)
{
    for (const NamedFile& file : inputs)
        if (file.Path.empty())
            throw PathConflict(file.Option + ": the path is empty");
    // Remembers the first output on "-", so that a second one can be told with both options.
    const NamedFile* onStandardOutput = nullptr;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const NamedFile& output = outputs[k];
        if (output.Path.empty())
            throw PathConflict(output.Option + ": the path is empty");
        if (IsStandardStream(output.Path)) {
            if (onStandardOutput != nullptr)
                throw PathConflict(onStandardOutput->Option + " and " + output.Option +
                                   ": only one output can go to standard output (-)");
            onStandardOutput = &output;
            continue;
        }
        // "-" is skipped on either side: as an input or an output it is a stream, not a file of
        // that name.
        for (const NamedFile& input : inputs)
            if (!IsStandardStream(input.Path) && SameFile(output.Path, input.Path))
                throw PathConflict(Quoted(output) + " would overwrite its input " + Quoted(input));
        // Looking only at earlier outputs compares each pair once, and the message names them in
        // the order given.
        for (std::size_t j = 0; j < k; ++j)
            if (!IsStandardStream(outputs[j].Path) && SameFile(output.Path, outputs[j].Path))
                throw PathConflict(Quoted(outputs[j]) + " and " + Quoted(output) + " are the same file");
    }
}

void CheckWritable(const NamedFile& output)
{
    if (IsStandardStream(output.Path))
        return;
    const std::string& path = output.Path;
    std::error_code error;
    // Checked where the write will go.
    const fs::path resolved = ReplacedFile(path);
    // A missing file is no error here: its status fails the tests below and the folder checks
    // decide.
    const fs::file_status status = fs::status(resolved, error);
    if (fs::is_directory(status))
        throw OutputError(path, "cannot write: it is a folder", EISDIR);
    if (fs::exists(status)) {
        // A rename needs rights on the folder, not on the file it replaces. This test is what
        // refuses a read-only file.
        if (::access(resolved.c_str(), W_OK) != 0) {
            const int code = errno;
            throw OutputError(path, std::string("cannot write: ") + std::strerror(code), code);
        }
        if (!fs::is_regular_file(status))
            return;  // a device or a pipe is written in place
    }
    // A bare file name has no parent path and means the current folder.
    const fs::path folder = resolved.parent_path().empty() ? fs::path(".") : resolved.parent_path();
    // Told as the user wrote it, not as resolved.
    const std::string given = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
    // Tells a parent that is some other kind of file (ENOTDIR) from one that is missing (ENOENT),
    // which the next test reports.
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        throw OutputError(path, "cannot write: " + given + " is not a folder", ENOTDIR);
    if (!fs::is_directory(folder, error))
        throw OutputError(path, "cannot write: its folder " + given + " does not exist", ENOENT);
    // The file is replaced by a new one made in its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const int code = errno;
        throw OutputError(path, "cannot write in its folder: " + std::string(std::strerror(code)), code);
    }
}

void CheckOutputs(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs)
{
    // Goes through the whole list before the first output is tested, so a conflict is told even
    // when an earlier output is also unwritable.
    CheckFileRoles(inputs, outputs);
    for (const NamedFile& output : outputs)
        CheckWritable(output);
}
