#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The built tarvolen-cli running beside the test, its output thrown away;
// killed and waited for if the test leaves before it ends.
class BackgroundCommand {
public:
    // Throws std::runtime_error when it cannot be started. With a path, its
    // standard error goes to that file.
    explicit BackgroundCommand(const std::vector<std::string>& arguments, const std::string& errorFile = "/dev/null");
    ~BackgroundCommand();
    BackgroundCommand(const BackgroundCommand&) = delete;
    BackgroundCommand& operator=(const BackgroundCommand&) = delete;

    bool Running();

    // The wait status: killed, or the exit of a command that ended first.
    int Kill();
    // The wait status after Ctrl-C (SIGINT), once it has ended by itself.
    int Interrupt();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};
