#include "support/SweepFolders.h"

#include "support/CommandRun.h"

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::vector<std::string> WithoutSeconds(const std::string& csv)
{
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(csv))
        lines.push_back(line.substr(0, line.rfind(',')));
    return lines;
}

nlohmann::json RecordIn(const std::filesystem::path& folder)
{
    return nlohmann::json::parse(ReadWholeFile((folder / "sweep-plan.json").string()));
}
