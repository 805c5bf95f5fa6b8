#pragma once

#include <exception>
#include <string>
#include <string_view>

// The title of every error box the program shows.
inline constexpr std::string_view ErrorTitle = "Tarvolen";

// The message as the error box shows it: a full stop is added when the text
// is not empty and its last character sorts after the full stop, so a
// message that already ends in a stop, a '!' or a ',' is left alone.
std::string WithFullStop(std::string_view message);

// What an exception that ended a handler says: what() for a standard
// exception, with the file for a node file's fault, an empty text for
// anything else; with the full stop rule applied.
std::string ExceptionMessage(const std::exception_ptr& error);
