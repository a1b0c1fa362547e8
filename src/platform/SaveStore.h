// The keyed save store: files under a base folder, each a JSON object of keys.
//
//   rt::SaveStore store(rt::Application::persistentDataPath());
//   store.saveRecord("pelkoSave/guest.json", "data", playerData);
//   PlayerData loaded;
//   if (store.loadRecord("pelkoSave/guest.json", "data", loaded)) ...
//
// Paths are relative to the base and go through safeJoin; one that would leave the base, also by a
// link on the way, is refused with an error log and nothing is touched. Only regular files are read
// (readFile), as JSON with a depth limit (parseJson). Every write is atomic. Failures are logged
// here, naming the file, and reported by the result.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/Reflect.h"

namespace dalawa::rt {

class SaveStore {
public:
    explicit SaveStore(std::filesystem::path base);
    const std::filesystem::path& base() const { return base_; }

    // Stores value under key in the file, keeping its other keys. A file that cannot be read as a
    // JSON object is first moved aside to "<name>.unreadable" (or ".unreadable.N", a name no earlier
    // copy has; kept for inspection, logged) and a fresh file written. False (logged) on any failure.
    bool save(std::string_view relPath, std::string_view key, const Json& value);
    // The value under key; nothing (logged) when the file or key is missing or the file unreadable.
    // An unreadable file is left as it is.
    std::optional<Json> load(std::string_view relPath, std::string_view key) const;
    // True when the file exists (a refused path is logged and false).
    bool exists(std::string_view relPath) const;
    // True when the file exists, reads as a JSON object and holds key (an unreadable file is logged).
    bool hasKey(std::string_view relPath, std::string_view key) const;

    // A plain registered record (rt::toJson) under key.
    template <PlainRecord T>
    bool saveRecord(std::string_view relPath, std::string_view key, const T& value) {
        return save(relPath, key, toJson(value));
    }
    // Reads a plain registered record stored under key; false (logged, out unchanged) on any problem.
    // Members the record type does not know are kept when it keeps them (a newer version's); a record
    // that does not read as its type (a member of the wrong type) moves the whole file aside, logged,
    // so the next save starts a fresh file instead of writing over the record that could not be read.
    template <PlainRecord T>
    bool loadRecord(std::string_view relPath, std::string_view key, T& out) {
        std::optional<Json> j = load(relPath, key);
        if (!j) return false;
        std::vector<ContentError> errors;
        if (fromJson(*j, out, errors, describe(relPath, key))) return true;
        for (const ContentError& e : errors) log::error(e.str());
        putAside(relPath, "does not hold a readable record under \"" + std::string(key) + "\"");
        return false;
    }
    // Moves the file to "<name>.unreadable" (or ".unreadable.N"), logging why; false when it cannot.
    bool putAside(std::string_view relPath, const std::string& why);

private:
    enum class Read { Ok, Missing, Unreadable };
    std::optional<std::filesystem::path> resolve(std::string_view relPath) const;
    // Reads the file's object of keys; an unreadable file is logged once here.
    Read readKeys(const std::filesystem::path& file, Json& keys) const;
    std::string describe(std::string_view relPath, std::string_view key) const;

    std::filesystem::path base_;
};

}  // namespace dalawa::rt
