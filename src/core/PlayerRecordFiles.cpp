/*
 * Reads and writes player records by two routes: PlayerData.json is replaced whole with the
 * record's JSON, while the keyed save files go through an rt::SaveStore opened anew for each call.
 * The ids given to save, holds and load pass one name check before they become part of a path.
 * Reading back treats a record without a documentId as unusable for PlayerData.json and for the
 * guest, because the id decides whose record it is. The one thing remembered between calls is
 * whether the last PlayerData.json write failed.
 */
#include "core/PlayerRecordFiles.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Utf8.h"

namespace dalawa {

namespace {

bool acceptedSaveId(const std::string& id) {
    if (rt::isSafeName(id)) return true;
    rt::log::error("Refused save file id \"" + rt::utf8::shorten(id) + "\": it must be a plain file name");
    return false;
}

}  // namespace

PlayerRecordFiles::PlayerRecordFiles(std::string dataFolder, std::string saveLocation)
    : dataFolder_(std::move(dataFolder)), saveLocation_(std::move(saveLocation)) {}

std::string PlayerRecordFiles::playerDataPath() const { return dataFolder_ + "/PlayerData.json"; }

// The flag turns a run of failures into one log line: three failed writes in a row log one error,
// and the next success clears the flag, so a later failure is logged again.
bool PlayerRecordFiles::writePlayerData(const PlayerData& record) {
    const std::string text = rt::writeJson(rt::toJson(record));
    std::string error;
    if (!rt::writeFileAtomic(playerDataPath(), text, error)) {
        if (!playerDataWriteFailing_)
            rt::log::error("Could not write " + playerDataPath() + ": " + error +
                           " (the record is kept and written at the next lesson end)");
        playerDataWriteFailing_ = true;
        return false;
    }
    playerDataWriteFailing_ = false;
    rt::log::info("Wrote " + playerDataPath());
    return true;
}

std::unique_ptr<PlayerData> PlayerRecordFiles::continued() const {
    const std::string path = playerDataPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    auto loaded = std::make_unique<PlayerData>();
    // An empty reason means the file was read. The documentId is looked at only then, so the log
    // gives the first thing that went wrong.
    std::string why = rt::readRecordFile(path, *loaded, "is not a player record");
    if (why.empty() && loaded->documentId.empty()) why = "has no documentId";
    if (why.empty()) {
        rt::log::info("Continued the player record " + path + " (" + std::to_string(loaded->fapSesh.size()) +
                      " FAP and " + std::to_string(loaded->cspSesh.size()) + " CSP lessons)");
        return loaded;
    }
    std::string moveWhy;
    if (const auto aside = rt::moveAside(path, moveWhy))
        rt::log::error("The player record " + path + " " + why + ": moved it to " + aside->string());
    else
        rt::log::error("The player record " + path + " " + why + " and cannot be moved aside: " + moveWhy);
    return nullptr;
}

bool PlayerRecordFiles::save(const std::string& id, const PlayerData& record) const {
    if (!acceptedSaveId(id)) return false;
    rt::SaveStore store(dataFolder_);
    return store.saveRecord(keyedFile(id), "data", record);
}

// A missing file is a quiet false here, while load logs it, so callers ask this first when having
// no file is normal. The key is looked up only once the file is known to exist.
bool PlayerRecordFiles::holds(const std::string& id) const {
    if (!acceptedSaveId(id)) return false;
    const rt::SaveStore store(dataFolder_);
    return store.exists(keyedFile(id)) && store.hasKey(keyedFile(id), "data");
}

std::unique_ptr<PlayerData> PlayerRecordFiles::load(const std::string& id) const {
    if (!acceptedSaveId(id)) return nullptr;
    rt::SaveStore store(dataFolder_);
    auto loaded = std::make_unique<PlayerData>();
    if (!store.loadRecord(keyedFile(id), "data", *loaded)) return nullptr;  // logged by the store
    return loaded;
}

std::unique_ptr<PlayerData> PlayerRecordFiles::guest() const {
    // The guest save file holds the guest's record when a player played last, when the settings
    // panel was closed before any lesson ended, or when PlayerData.json was lost.
    if (!holds("guest")) return nullptr;
    std::unique_ptr<PlayerData> loaded = load("guest");
    return loaded && !loaded->documentId.empty() ? std::move(loaded) : nullptr;
}

bool PlayerRecordFiles::wasRemoved(const std::string& documentId) const {
    // Checked without acceptedSaveId, so an id that could not name a file is answered with false
    // and no log line.
    if (!rt::isSafeName(documentId)) return false;
    // The first removal of an id always takes this name; later ones are numbered beside it.
    return rt::SaveStore(dataFolder_).exists(saveLocation_ + "removed/" + documentId + ".json");
}

}  // namespace dalawa
