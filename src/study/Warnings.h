#pragma once

#include <functional>
#include <string>

// Where a study's steps tell what they read past or could not check, such
// as "SUBJECT: warning: TEXT" on the command's standard error.
using WarningSink = std::function<void(const std::string& subject, const std::string& text)>;
