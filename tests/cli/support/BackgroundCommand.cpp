/*
 * Starts the command as a child process and keeps track of its end. An empty status_ means that
 * the child has not been waited for yet; Running, Kill and Interrupt fill it once, and after that
 * the process id is neither signalled nor waited for again, as the system may have given it to
 * another process.
 */
#include "support/BackgroundCommand.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

BackgroundCommand::BackgroundCommand(const std::vector<std::string>& arguments, const std::string& errorFile)
{
    std::vector<std::string> words{TARVOLEN_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `words`, so the list must be complete before this loop and
    // outlive the spawn.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + words[0]);
}

BackgroundCommand::~BackgroundCommand()
{
    if (!status_)
        Kill();
}

bool BackgroundCommand::Running()
{
    int status = 0;
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = status;
    return !status_;
}

int BackgroundCommand::Kill()
{
    // Running first collects a child that has already ended, so its own exit status is returned,
    // not a kill.
    if (Running()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = status;
    }
    return *status_;
}

int BackgroundCommand::Interrupt()
{
    if (Running()) {
        ::kill(pid_, SIGINT);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = status;
    }
    return *status_;
}
