/*
 * Options whose value is a path, held as an optional so that "not given" differs from "given as an
 * empty text". The callback stores into the caller's variable, which must outlive the parsing.
 */
#include "cli/PathOption.h"

#include "output/AtomicFile.h"

CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::optional<std::string>& path,
                           const std::string& description)
{
    return command.add_option_function<std::string>(name, [&path](const std::string& text) { path = text; }, description)
        ->type_name("PATH");
}

void AddNamedFile(std::vector<NamedFile>& files, const std::string& option, const std::optional<std::string>& path)
{
    if (path)
        files.push_back({option, *path});
}

bool IsStandardOutput(const std::optional<std::string>& path) { return path && *path == StandardOutputPath; }
