// Files the app writes and reads: atomic whole-file writes, safe names and paths, the data folder.
//
// Every file the app writes goes through writeFileAtomic, so a crash, a kill or a power loss leaves
// either the old file or the new one, whole. Every path built from outside input (a document id, a
// file name) goes through isSafeName or safeJoin, so it stays inside its folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dalawa::rt {

// Replaces file with data: creates the parent folders, writes a temporary file in the same folder,
// flushes it to the disk, renames it over the target and flushes the folder. False with a reason.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view data, std::string& error);

// Reads a whole file; false with a reason.
bool readFile(const std::filesystem::path& file, std::string& out, std::string& error);

// True for one plain path component: not empty, not "." or "..", no '/', '\\', NUL or other
// control characters.
bool isSafeName(std::string_view name);

// base joined with a relative path of safe components separated by '/' ("pelkoSave/guest.json").
// Refuses (nullopt, with a reason) absolute paths, "." and "..", empty components and unsafe names,
// so the result always lies inside base (lexically; the app makes no links in its folders).
std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& base, std::string_view relative,
                                              std::string& error);

// Renames an unreadable file to "<name>.unreadable" (or ".unreadable.N" when that is taken), keeping
// it for inspection; the new path, or nullopt with a reason.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);

// The persistent data folder: override when not empty, else $XDG_DATA_HOME/dalawa, else
// ~/.local/share/dalawa, and with no HOME the folder .dalawa-data in the current directory.
// Does not create it.
std::filesystem::path dataDirectory(const std::string& override);

}  // namespace dalawa::rt
