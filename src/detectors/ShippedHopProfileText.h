#pragma once

#include <string_view>

// The text of hop-profile.model, as the build put it into the library.
std::string_view ShippedHopProfileModelText();
