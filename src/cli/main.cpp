#include "cli/CommandLine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A folder given as standard input ("detect - < DIR") reads as nothing at
// all, which would pass for an empty file: its first read fails with the
// system's reason instead, which the reader tells.
class FolderInput : public std::streambuf {
protected:
    int_type underflow() override
    {
        errno = EISDIR;
        throw std::ios_base::failure("standard input is a folder");
    }
};

bool StandardInputIsAFolder()
{
    struct stat info {};
    return ::fstat(STDIN_FILENO, &info) == 0 && S_ISDIR(info.st_mode);
}

// The command allocates and frees arrays of tens or hundreds of megabytes
// one step after another: the neighbour lists, the judgement's copy of them
// in cell order, the truth's grids, the report. glibc maps every such block
// afresh and unmaps it when it is freed, so each step pays again the page
// faults for memory the last one gave back; from the heap, the memory a step
// frees serves the next. The command is one short process, and the peak it
// reaches is the same either way, within a few per cent.
void ReuseFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
#endif
}

// A write past the file size limit (ulimit -f) raises SIGXFSZ, whose default
// kills the process without a word and leaves the temporary file behind.
// Ignored, the write fails with EFBIG instead, which the output names and
// the temporary file is removed.
void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace

int main(int argc, char** argv)
{
    FailWritesPastTheFileSizeLimit();
    ReuseFreedMemory();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A progress line only where a person watches: not into a log or a pipe.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    FolderInput folder;
    std::istream folderInput(&folder);
    std::istream& in = StandardInputIsAFolder() ? folderInput : std::cin;
    return RunCommandLine(arguments, in, std::cout, std::cerr, terminal);
}
