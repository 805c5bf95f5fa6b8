#pragma once

#include "network/LinkModel.h"

#include <CLI/CLI.hpp>

// Adds --links MODEL and --link-seed S to a command, filling `links`; returns --links.
CLI::Option* AddLinkOptions(CLI::App& command, LinkModel& links);
