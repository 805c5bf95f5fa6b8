#pragma once

#include "scene/KeyedFileError.h"

// A truth file that cannot be read or is not one, naming the key at fault
// ("holes[2].radius").
class TruthFileError : public KeyedFileError {
public:
    using KeyedFileError::KeyedFileError;
};
