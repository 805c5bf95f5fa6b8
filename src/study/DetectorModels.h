#pragma once

#include "detectors/DetectorCatalogue.h"

#include <map>
#include <span>
#include <string>

// The digest of the model of each detector chosen with a model file
// ("hop-profile:PATH"), by its name: XXH3 of the model's text as it is
// written back (that of a file the program wrote, byte for byte), 16
// lowercase hexadecimal digits. It is of the model the choice holds, read
// when the choice was made: no file is read again. A detector with its built-in model, or none, is left out.
std::map<std::string, std::string> DetectorModelDigests(std::span<const DetectorChoice> detectors);
