#pragma once

#include "study/Warnings.h"

#include <iosfwd>

// The warnings of a study's steps as the command tells them on standard
// error: "tarvolen-cli: SUBJECT: warning: TEXT".
WarningSink WarningsTo(std::ostream& err);
