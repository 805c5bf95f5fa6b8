#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// The strict reading of the programs' JSON files: a repeated key, an unknown
// or missing one, a value of the wrong kind or out of its range is a fault
// naming its key, as a path such as "holes[2].radius". Each reader throws
// its own error: the refusal it is built with.
class StrictJson {
public:
    using Json = nlohmann::json;
    // Throws the reader's error for `key` (empty for the text as a whole);
    // `fault` is the message without the reader's own opening words.
    using Refusal = std::function<void(const std::string& key, const std::string& fault)>;

    explicit StrictJson(Refusal refuse) : refuse_(std::move(refuse)) {}

    [[noreturn]] void Refuse(const std::string& key, const std::string& fault) const;

    // The text parsed whole, refused when it is not JSON or repeats a key.
    Json Parse(std::string_view text) const;

    void RefuseUnknownKeys(const Json& object, const std::string& prefix, std::initializer_list<std::string_view> known) const;
    const Json& Member(const Json& object, const std::string& prefix, const std::string& name) const;
    void RequireObject(const Json& value, const std::string& key) const;
    void RequireArray(const Json& value, const std::string& key) const;

    // A whole number written as one: 400.7, and 4e2 too, are refused rather than cut.
    std::int64_t WholeNumber(const Json& value, const std::string& key, std::int64_t min, std::int64_t max) const;

private:
    Refusal refuse_;
};

// A value as a message shows it: a text quoted as every reader quotes bad
// text, any other scalar as written, cut short; a container by its kind alone.
std::string Described(const StrictJson::Json& value);

// A key as the file has it, quoted as every reader quotes bad text.
std::string QuotedKey(const std::string& key);

// A key the reader made of the names it knows and indices, quoted whole.
std::string QuotedPath(const std::string& key);

// The key of an array's element, such as "holes[2]".
std::string ElementKey(const std::string& array, std::size_t index);

// The whole text of the file at `path`, at most `maxBytes` long. A file that
// cannot be opened or read, or is longer, is refused by `fail` with the
// message and the system's errno (0 for a file too long), which names the
// file by `noun`, such as "truth file".
using FileFault = std::function<void(const std::string& message, int error)>;
std::string ReadBoundedFile(const std::string& path, std::string_view noun, std::size_t maxBytes, const FileFault& fail);
