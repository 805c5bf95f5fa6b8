#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// A failure the command reports as "tarvolen-cli: SUBJECT: MESSAGE" with exit
// status 1; the subject is the file or the step that failed.
class CommandError : public std::runtime_error {
public:
    CommandError(std::string subject, const std::string& message)
        : std::runtime_error(message), subject_(std::move(subject))
    {
    }

    const std::string& Subject() const { return subject_; }

private:
    std::string subject_;
};
