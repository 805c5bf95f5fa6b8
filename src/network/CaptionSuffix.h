#pragma once

#include <string>

// What an Open adds to the caption: three blanks and up to three characters
// of the path that follow its first "(" (the first three characters of the
// path when it holds none). Characters, not bytes: the path is UTF-8.
std::string CaptionSuffix(const std::string& path);
