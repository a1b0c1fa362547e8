// The player record's files in the data folder: "PlayerData.json", which every lesson end rewrites
// and the next start continues from, and the keyed save files "<saveLocation><id>.json" that hold
// the record under the key "data", one per player document and "guest.json" for the guest.
//
//   PlayerRecordFiles files(dataFolder, "pelkoSave/");
//   files.save("guest", record);                          // pelkoSave/guest.json
//   if (files.holds(id)) record = files.load(id);         // a player's keyed file
//   files.writePlayerData(record);                        // PlayerData.json, atomically
//
// An id that is not a plain file name is refused and logged, so no id leaves the save folder.
// These are only the files: which record plays, and when it is written, is the flow runner's.
#pragma once

#include <memory>
#include <string>

#include "core/SessionRecords.h"

namespace dalawa {

class PlayerRecordFiles {
public:
    PlayerRecordFiles() = default;
    PlayerRecordFiles(std::string dataFolder, std::string saveLocation);

    // "<data folder>/PlayerData.json".
    std::string playerDataPath() const;
    // Replaces PlayerData.json with the record (atomically). A failure keeps the old file and is
    // logged once until a write succeeds again, so a full disk is not said at every lesson end.
    bool writePlayerData(const PlayerData& record);
    // The record PlayerData.json holds; null when there is none. One that cannot be read, or has no
    // documentId, is moved aside (logged) and null returned, so one bad file never stops a child.
    std::unique_ptr<PlayerData> continued() const;

    // Saves the record under "data" in the keyed file of id ("guest" for the guest's), keeping the
    // file's other keys. False when the id is refused or the store could not write (both logged).
    bool save(const std::string& id, const PlayerData& record) const;
    // True when the keyed file of id exists and holds "data"; false for a refused id (logged).
    bool holds(const std::string& id) const;
    // The record under "data" of the keyed file of id; null, logged, when the id is refused or the
    // file is missing or cannot be read as a record.
    std::unique_ptr<PlayerData> load(const std::string& id) const;
    // The guest's record (the guest save file's, with a documentId), or null.
    std::unique_ptr<PlayerData> guest() const;
    // True when a player with this document id was removed (their save file is kept aside).
    bool wasRemoved(const std::string& documentId) const;

    // The keyed file of id, "<saveLocation><id>.json", relative to the data folder (for messages).
    std::string keyedFile(const std::string& id) const { return saveLocation_ + id + ".json"; }
    std::string guestFile() const { return keyedFile("guest"); }

private:
    std::string dataFolder_;
    std::string saveLocation_ = "pelkoSave/";
    bool playerDataWriteFailing_ = false;  // the failure was logged
};

}  // namespace dalawa
