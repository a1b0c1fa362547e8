// Reading JSON that comes from outside: pack files and save files.
//
// Text is parsed without recursion and with a nesting limit, so no file, however deep, can exhaust
// the stack while it is parsed, copied, written back or freed; a number too large for a double is an
// error, not an exception. Errors name the line and column and echo at most a short piece of the text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Reflect.h"

namespace dalawa::rt {

// Far deeper than any scene (objects nest at most 100 deep, two levels each) or save file.
inline constexpr int kMaxJsonDepth = 512;

// Parses text as one JSON value into out; false with "malformed JSON at line L, column C: ...",
// "number ... at line L, column C is out of range" or "nested more than 512 deep at ...".
bool parseJson(std::string_view text, Json& out, std::string& error);

// Reads a regular file (readFile: no pipes or devices, at most kMaxReadBytes) and parses it.
bool readJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

}  // namespace dalawa::rt
