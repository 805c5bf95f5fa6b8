#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A file named on a command line, with the option (or argument) that named it.
struct NamedFile {
    std::string Option;
    std::string Path;
};

// A command line whose files cannot all be used as asked: an empty path,
// two outputs on standard output, or one file given twice.
class PathConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether the two paths name one file: the same file after every link is
// resolved (hard links too), or, for a file that does not exist yet, the
// same canonical path.
bool SameFile(const std::string& a, const std::string& b);

// Throws PathConflict, naming both options, when an output is an input or
// another output, when more than one output is "-", or when a path is empty.
void CheckFileRoles(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);

// Throws OutputError naming the path when the output could not be written:
// a folder, a missing or read-only folder, a read-only file. "-" passes.
void CheckWritable(const NamedFile& output);

// Both checks, for every output; the first before the second, so that a
// command line fault is told as one.
void CheckOutputs(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);
