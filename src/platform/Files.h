// Files the app writes and reads: atomic whole-file writes, safe names and paths, the data folder.
//
// Every file the app writes goes through writeFileAtomic, so a crash, a kill or a power loss leaves
// either the old file or the new one, whole. Every path built from outside input (a document id, a
// file name) goes through isSafeName or safeJoin, so it stays inside its folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dalawa::rt {

// Replaces file with data: creates the parent folders, writes a temporary file in the same folder,
// flushes it to the disk, renames it over the target and flushes the folder. False with a reason.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view data, std::string& error);

// No file the app reads comes near this; a bigger one is damaged or not meant for it.
inline constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;  // 16 MiB

// Reads a whole regular file of at most maxBytes; false with a reason. A named pipe, a device or a
// folder is refused without waiting on it.
bool readFile(const std::filesystem::path& file, std::string& out, std::string& error,
              std::size_t maxBytes = kMaxReadBytes);

// True when p's real path (links resolved as far as p exists) lies inside folder's real path.
bool staysInside(const std::filesystem::path& folder, const std::filesystem::path& p);

// Removes the temporary files that killed writes of writeFileAtomic left below folder (the
// writer's process is gone); links are not followed. Returns how many it removed.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder);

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

// Says that a write which must survive has finished (writeFileAtomic says it itself; the journal says
// it after each commit). Where the storage is written back lazily, as a browser's is, this asks for
// the write-back now; elsewhere the write was already flushed and this does nothing.
void durableWriteDone();

}  // namespace dalawa::rt
