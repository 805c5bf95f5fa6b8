#pragma once

#include <memory>
#include <string>

// A text with value semantics that takes one pointer in a record and holds no
// storage while empty, for the same reason as Sequence.
class Text {
public:
    Text() = default;
    Text(const char* text) { Assign(text); }
    Text(const std::string& text) { Assign(text); }
    Text(const Text& other) { Assign(other.Str()); }
    Text(Text&&) noexcept = default;
    Text& operator=(const Text& other)
    {
        if (this != &other)
            Assign(other.Str());
        return *this;
    }
    Text& operator=(Text&&) noexcept = default;

    operator const std::string&() const { return Str(); }
    const std::string& Str() const { return text_ ? *text_ : Empty(); }
    bool empty() const { return !text_; }
    void clear() { text_.reset(); }

    friend bool operator==(const Text& a, const Text& b) { return a.Str() == b.Str(); }
    friend bool operator==(const Text& a, const std::string& b) { return a.Str() == b; }
    friend bool operator==(const Text& a, const char* b) { return a.Str() == b; }

private:
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }
    void Assign(const std::string& text)
    {
        if (text.empty())
            text_.reset();
        else
            text_ = std::make_unique<std::string>(text);
    }

    std::unique_ptr<std::string> text_;
};
