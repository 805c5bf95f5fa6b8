#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// What kind of fault stopped a step of a study: the front ends answer each
// in their own way (the command with exit status 1, Python with ValueError,
// OSError or MemoryError).
enum class FaultKind {
    BadData,       // a file or an array that is not a network, a truth or a table
    Unreadable,    // a file that cannot be opened or read
    OverBudget,    // a network over the memory budget
};

// A failure of a study's step, told as "SUBJECT: MESSAGE": the subject is
// the file or the step that failed.
class StudyError : public std::runtime_error {
public:
    StudyError(std::string subject, const std::string& message, FaultKind kind = FaultKind::BadData)
        : std::runtime_error(message), subject_(std::move(subject)), kind_(kind)
    {
    }

    const std::string& Subject() const { return subject_; }
    FaultKind Kind() const { return kind_; }

private:
    std::string subject_;
    FaultKind kind_;
};
