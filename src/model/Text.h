#pragma once

#include "model/DeepCopyBox.h"

#include <string>

// A text with value semantics that takes one pointer in a record and holds no
// storage while empty, for the same reason as Sequence.
class Text {
public:
    Text() = default;
    Text(const char* text) { text_.Assign(std::string(text)); }
    Text(const std::string& text) { text_.Assign(text); }

    operator const std::string&() const { return Str(); }
    const std::string& Str() const { return text_.Value(); }
    bool empty() const { return Str().empty(); }
    void clear() { text_.Clear(); }

    friend bool operator==(const Text& a, const Text& b) { return a.Str() == b.Str(); }
    friend bool operator==(const Text& a, const std::string& b) { return a.Str() == b; }
    friend bool operator==(const Text& a, const char* b) { return a.Str() == b; }

private:
    DeepCopyBox<std::string> text_;
};

static_assert(sizeof(Text) == sizeof(void*), "an empty text in a record must cost one pointer");
