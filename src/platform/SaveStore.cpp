/*
 * Keeps JSON values under keys in files below one base folder. A save, load or check first turns
 * the relative path into a checked one and stops if that is refused. Reading then sorts the file
 * into missing, unreadable or an object of keys, and each caller decides what that means. A save
 * reads the whole object, changes one key and writes it all back.
 */
#include "platform/SaveStore.h"

#include "platform/Files.h"
#include "platform/JsonFile.h"

namespace dalawa::rt {

namespace fs = std::filesystem;

SaveStore::SaveStore(fs::path base) : base_(std::move(base)) {}

// Only a label for error messages: the path is joined unchecked, so the result must not be opened.
std::string SaveStore::describe(std::string_view relPath, std::string_view key) const {
    return (base_ / std::string(relPath)).string() + " (key \"" + std::string(key) + "\")";
}

std::optional<fs::path> SaveStore::resolve(std::string_view relPath) const {
    std::string why;
    std::optional<fs::path> file = safeJoin(base_, relPath, why);
    if (!file) {
        log::error("Refused save file path under " + base_.string() + ": " + why);
        return std::nullopt;
    }
    // A link on the way (a linked save folder) must not carry reads or writes out of the data folder.
    if (!staysInside(base_, *file)) {
        log::error("Refused save file path under " + base_.string() + ": " + std::string(relPath) +
                   " leads outside the data folder");
        return std::nullopt;
    }
    return file;
}

// Changes keys only on Ok, so a caller may pass in a default to fall back on. Missing is not
// logged here, because a first save finds no file; load logs it itself.
SaveStore::Read SaveStore::readKeys(const fs::path& file, Json& keys) const {
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link whose target is gone is not Missing and
    // goes on to readFile.
    if (!fs::exists(fs::symlink_status(file, ec))) return Read::Missing;
    std::string text, why;
    if (!readFile(file, text, why)) {
        log::error("Save file " + file.string() + " cannot be read: " + why);
        return Read::Unreadable;
    }
    // The depth limit matters beyond parsing: the other keys are copied and written back.
    Json j;
    if (!parseJson(text, j, why)) {
        log::error("Save file " + file.string() + " is not valid JSON (truncated or damaged): " + why);
        return Read::Unreadable;
    }
    if (!j.is_object()) {
        log::error("Save file " + file.string() + " holds " + detail::jsonKind(j) + ", not an object of keys");
        return Read::Unreadable;
    }
    keys = std::move(j);
    return Read::Ok;
}

// The whole file moves, so its other keys go with it, and loads find it missing until a save
// creates it again.
bool SaveStore::putAside(std::string_view relPath, const std::string& why) {
    const std::optional<fs::path> file = resolve(relPath);
    if (!file) return false;
    std::string moveWhy;
    const auto aside = rt::moveAside(*file, moveWhy);
    if (!aside) {
        log::error("Save file " + file->string() + " " + why + " and cannot be moved aside: " + moveWhy);
        return false;
    }
    log::error("Save file " + file->string() + " " + why + ": moved it to " + aside->string());
    return true;
}

bool SaveStore::save(std::string_view relPath, std::string_view key, const Json& value) {
    const std::optional<fs::path> file = resolve(relPath);
    if (!file) return false;
    // A missing file leaves this empty object in place, so the first save creates the file. With
    // {"a":1} on disk, saving 2 under b writes {"a":1,"b":2}.
    Json keys = Json::object();
    if (readKeys(*file, keys) == Read::Unreadable) {
        // The child's progress must still save: keep the damaged file beside it for inspection and
        // start a fresh one, rather than refuse every save from now on.
        std::string why;
        const auto aside = moveAside(*file, why);
        // Without a copy aside, the write below would destroy the damaged file, so the save gives
        // up.
        if (!aside) {
            log::error("Save file " + file->string() + " cannot be moved aside: " + why);
            return false;
        }
        log::error("Moved the unreadable save file " + file->string() + " to " + aside->string());
        keys = Json::object();
    }
    keys[std::string(key)] = value;
    if (std::string why; !writeFileAtomic(*file, writeJson(keys), why)) {
        log::error("Save file " + file->string() + " cannot be written: " + why);
        return false;
    }
    return true;
}

std::optional<Json> SaveStore::load(std::string_view relPath, std::string_view key) const {
    const std::optional<fs::path> file = resolve(relPath);
    if (!file) return std::nullopt;
    Json keys;
    switch (readKeys(*file, keys)) {
    case Read::Missing: log::error("Save file " + file->string() + " does not exist"); return std::nullopt;
    case Read::Unreadable: return std::nullopt;
    case Read::Ok: break;
    }
    auto it = keys.find(std::string(key));
    // A key holding JSON null is found and returned; only an absent key ends here.
    if (it == keys.end()) {
        log::error("Save file " + file->string() + " has no key \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    return *it;
}

bool SaveStore::exists(std::string_view relPath) const {
    const std::optional<fs::path> file = resolve(relPath);
    std::error_code ec;
    // False for a folder but true for a damaged file, since the content is not read.
    return file && fs::is_regular_file(*file, ec);
}

bool SaveStore::hasKey(std::string_view relPath, std::string_view key) const {
    const std::optional<fs::path> file = resolve(relPath);
    if (!file) return false;
    Json keys;
    // A missing file is a quiet false here, unlike in load.
    return readKeys(*file, keys) == Read::Ok && keys.contains(std::string(key));
}

}  // namespace dalawa::rt
