// Reading JSON that comes from outside: pack files and save files.
//
// Text is parsed without recursion and with a nesting limit, so no file, however deep, can exhaust
// the stack while it is parsed, copied, written back or freed; a number too large for a double is an
// error, not an exception. Errors name the line and column and echo at most a short piece of the text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/Reflect.h"

namespace dalawa::rt {

// Far deeper than any scene (objects nest at most 100 deep, two levels each) or save file.
inline constexpr int kMaxJsonDepth = 512;

// Parses text as one JSON value into out; false with "malformed JSON at line L, column C: ...",
// "number ... at line L, column C is out of range" or "nested more than 512 deep at ...".
bool parseJson(std::string_view text, Json& out, std::string& error);

// Reads a regular file (readFile: no pipes or devices, at most kMaxReadBytes) and parses it.
bool readJsonFile(const std::filesystem::path& file, Json& out, std::string& error);

// Reads a file the app wrote back into a record: empty once out is filled, else why not, in words
// that follow the file's name ("cannot be read: ...", "is not valid JSON: ...", the first field
// error, or notOne when it holds no such record).
template <class T>
std::string readRecordFile(const std::filesystem::path& file, T& out, const std::string& notOne) {
    std::string text, why;
    if (!readFile(file, text, why)) return "cannot be read: " + why;
    Json j;
    if (!parseJson(text, j, why)) return "is not valid JSON: " + why;
    std::vector<ContentError> errors;
    if (!fromJson(j, out, errors, file.string())) return errors.empty() ? notOne : errors[0].str();
    return {};
}

}  // namespace dalawa::rt
