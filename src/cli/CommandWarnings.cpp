/*
 * Builds a warning sink that writes lines to a stream it must not outlive.
 */
#include "cli/CommandWarnings.h"

#include <ostream>

WarningSink WarningsTo(std::ostream& err)
{
    return [&err](const std::string& subject, const std::string& text) {
        err << "tarvolen-cli: " << subject << ": warning: " << text << '\n';
    };
}
