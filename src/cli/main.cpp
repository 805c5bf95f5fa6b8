#include "cli/CommandLine.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // A progress line only where a person watches: not into a log or a pipe.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    return RunCommandLine(arguments, std::cin, std::cout, std::cerr, terminal);
}
