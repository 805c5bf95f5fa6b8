#pragma once

#include "network/LinkFilter.h"
#include "network/LinkModel.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// Adds --links MODEL and --link-seed S to a command, filling `links`; returns --links.
CLI::Option* AddLinkOptions(CLI::App& command, LinkModel& links);

// The same, and `given` names which of them the command line holds
// (--links when both): for a command whose links show in one output only,
// which must then be asked for.
CLI::Option* AddLinkOptions(CLI::App& command, LinkModel& links, std::optional<std::string>& given);

// Adds --edge-filter COLUMN OP NUMBER, filling `filter`, needing `edges`
// (the option of the link file it filters); a bad filter is a bad command line.
CLI::Option* AddEdgeFilterOption(CLI::App& command, std::optional<LinkFilter>& filter, CLI::Option* edges);
