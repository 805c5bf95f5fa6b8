#pragma once

#include <map>
#include <string>
#include <vector>

// The digest of the model of each detector named with a model file
// ("hop-profile:PATH"), by its name: XXH3 of the model's text as it is
// written back, 16 lowercase hexadecimal digits. A detector with its
// built-in model, or none, is left out. Throws DetectorChoiceError for a
// detector that cannot be chosen (a model file that cannot be read).
std::map<std::string, std::string> DetectorModelDigests(const std::vector<std::string>& detectors);
