/*
 * Writes output through a buffered stream whose bytes reach their final name only on Commit. The
 * Sink chooses its way once, at construction: a regular or absent destination gets a temporary
 * file beside it, anything else is opened and written directly. Drain is the one place that writes
 * to the descriptor, and it keeps the first errno, which Commit turns into an OutputError.
 * WriteOutputFile ties the steps together: make the file, let the caller write, commit. If the
 * caller throws, the Commit is skipped and the destructor cleans up.
 */
#include "output/AtomicFile.h"

#include "output/OutputError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <streambuf>

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Follows links, as stat does. A failure other than ENOENT counts as not regular, so the
// constructor tries a direct open.
bool IsRegularOrAbsent(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

// A name no other writer uses: the process and a counter, hidden beside the destination.
fs::path TemporaryBeside(const fs::path& destination)
{
    // Atomic, so threads of one process get different numbers; the process id keeps processes
    // apart.
    static std::atomic<unsigned> counter{0};
    const std::string name = "." + destination.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1));
    // The same folder means the same file system, which rename needs. For "out/map.svg" in process
    // 812 the first name is "out/.map.svg.tmp-812-0".
    return destination.parent_path() / name;
}

}  // namespace

fs::path ReplacedFile(const std::string& path)
{
    // If the links cannot be resolved, the path is used as given and the later open or stat meets
    // the trouble.
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::path(path), error);
    return error ? fs::path(path) : resolved;
}

// The bytes on their way to the file descriptor; the first error is kept,
// since a stream's state alone loses errno.
class AtomicFile::Sink : public std::streambuf {
public:
    explicit Sink(const std::string& path) : stream_(this)
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        destination_ = ReplacedFile(path);
        inPlace_ = !IsRegularOrAbsent(destination_);
        if (inPlace_) {
            // Without O_CREAT or O_TRUNC: the target already exists and is not a regular file.
            fd_ = ::open(destination_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) {
                const int code = errno;
                throw OutputError(path, "cannot open for writing: " + Reason(code), code);
            }
            return;
        }
        OpenTemporary(path);
    }

    ~Sink() override
    {
        // After a successful Commit both members are cleared and nothing is done here; otherwise
        // the descriptor is closed and the temporary file removed.
        if (fd_ >= 0)
            ::close(fd_);
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
    }

    std::ostream& Stream() { return stream_; }

    void Commit(const std::string& path)
    {
        stream_.flush();
        // A stream already in a failed state may skip its flush, so the buffer is drained directly
        // as well.
        Drain();
        // The bytes must be on the disk before the rename, or a crash could leave the new name on
        // incomplete contents. Pipes and terminals do not support fsync, so writing in place skips
        // it.
        if (error_ == 0 && !inPlace_ && ::fsync(fd_) != 0)
            error_ = errno;
        const int descriptor = fd_;
        // Cleared before the close, so that the destructor cannot close the same number a second
        // time when Commit throws.
        fd_ = -1;
        // A close can still report a write error, but it does not displace an earlier one.
        if (::close(descriptor) != 0 && error_ == 0)
            error_ = errno;
        if (error_ != 0)
            throw OutputError(path, "cannot write: " + Reason(error_), error_);
        if (inPlace_)
            return;
        // On failure temporary_ stays set, and the destructor removes the file.
        if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
            const int code = errno;
            throw OutputError(path, "cannot replace the file: " + Reason(code), code);
        }
        // The temporary name is gone after the rename; forgetting it keeps the destructor from
        // unlinking it.
        temporary_.clear();
        SyncFolder();
    }

protected:
    int_type overflow(int_type c) override
    {
        // Drain empties the buffer even after an error, so there is room for c: the 65537th byte
        // is stored at the start once the first 65536 are out.
        Drain();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return error_ == 0 ? traits_type::not_eof(c) : traits_type::eof();
    }

    int sync() override
    {
        Drain();
        return error_ == 0 ? 0 : -1;
    }

private:
    void OpenTemporary(const std::string& path)
    {
        struct stat existing {};
        const bool replaces = ::stat(destination_.c_str(), &existing) == 0;
        // A name may be left over from an earlier process with the same id. O_EXCL refuses it, and
        // the next attempt uses the next counter value.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = TemporaryBeside(destination_);
            // 0666 under the umask, as any new file; a replaced file keeps its own mode below.
            fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                temporary_ = candidate;
                break;
            }
            if (errno != EEXIST) {
                const int code = errno;
                throw OutputError(path, "cannot create a file in its folder: " + Reason(code), code);
            }
        }
        if (fd_ < 0)
            throw OutputError(path, "cannot create a file in its folder: " + Reason(EEXIST), EEXIST);
        // fchmod is not subject to the umask, and the mask 07777 drops the file type bits from
        // st_mode. A failure is ignored: the file then keeps the mode it was made with.
        if (replaces)
            (void)::fchmod(fd_, existing.st_mode & 07777);
    }

    // Writes out what the buffer holds; after a failure the rest is dropped.
    void Drain()
    {
        const char* next = pbase();
        const char* end = pptr();
        // A write may take only part: if 4096 of 65536 bytes go out, the next round offers the
        // other 61440.
        while (error_ == 0 && next < end) {
            const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(end - next));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // A write of zero bytes sets no errno, so EIO stands in; going on could loop
                // forever.
                error_ = written < 0 ? errno : EIO;
                break;
            }
            next += written;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

    // The rename itself reaches the disk only with its folder.
    void SyncFolder() const
    {
        const int folder = ::open(destination_.parent_path().empty() ? "." : destination_.parent_path().c_str(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Errors are ignored, since the new file is already in place by now.
        if (folder >= 0) {
            (void)::fsync(folder);
            ::close(folder);
        }
    }

    std::array<char, 1 << 16> buffer_{};
    std::ostream stream_;
    fs::path destination_;
    fs::path temporary_;
    int fd_ = -1;
    bool inPlace_ = false;
    int error_ = 0;
};

// path_ is declared before sink_ and so is set first; the parameter has been moved from and must
// not be used for the Sink.
AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), sink_(std::make_unique<Sink>(path_)) {}

// Defined here because unique_ptr needs the complete Sink to destroy it.
AtomicFile::~AtomicFile() = default;

std::ostream& AtomicFile::Stream() { return sink_->Stream(); }

void AtomicFile::Commit() { sink_->Commit(path_); }

void WriteOutputFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::ostream& standardOutput)
{
    if (path == StandardOutputPath) {
        write(standardOutput);
        return;
    }
    // If write throws, file is destroyed uncommitted and a regular destination keeps its old
    // contents.
    AtomicFile file(path);
    write(file.Stream());
    file.Commit();
}

void WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& standardOutput)
{
    WriteOutputFile(
        path, [bytes](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); },
        standardOutput);
}
