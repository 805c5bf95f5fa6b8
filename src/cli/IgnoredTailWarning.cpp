/*
 * Prints the tail's text as one warning line naming the file; an empty text prints nothing.
 */
#include "cli/IgnoredTailWarning.h"

#include <ostream>

void WarnOfIgnoredTail(std::ostream& err, const std::string& file, const IgnoredTail& tail, std::size_t declared)
{
    const std::string text = IgnoredTailText(tail, declared);
    if (!text.empty())
        err << "tarvolen-cli: " << file << ": warning: " << text << '\n';
}
