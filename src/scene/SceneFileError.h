#pragma once

#include "scene/KeyedFileError.h"

// A scene file, or a deployment's text, that cannot be read or is not one,
// naming the key at fault.
class SceneFileError : public KeyedFileError {
public:
    using KeyedFileError::KeyedFileError;
};
