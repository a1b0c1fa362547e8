// Who plays, and their record: the players of this device (the players file), the player record in
// play, its files and the players' spoken names. The guest plays when no player was chosen; their
// record is the guest save file's. A grown-up's change to a player (added, renamed, removed)
// changes the players file and the player's save file together.
//
//   PlayerRecords records(dataFolder, "pelkoSave/", "Guest", "guest");
//   records.continueLast();          // at start: the record the last lesson end wrote, or the guest's
//   records.playAs(ana.documentId);  // their keyed save file, or a new record saved at once
//   records.save(false);             // pelkoSave/<documentId>.json
//
// Without a data folder there are no players and no files; a record in memory still plays.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerNameVoices.h"
#include "core/PlayerRecordFiles.h"
#include "core/Players.h"
#include "core/SessionRecords.h"

namespace dalawa {

class PlayerRecords {
public:
    PlayerRecords() = default;
    // defaultName and schoolId fill a new guest's record (and schoolId every new record).
    PlayerRecords(std::string dataFolder, std::string saveLocation, std::string defaultName, std::string schoolId);

    // At start: the players file is read and the record that goes on is chosen: the record of
    // PlayerData.json when it is a player's (they play on) or the guest's; else the guest save
    // file's; else a new guest record. A removed player's record is not continued. Returns the
    // record PlayerData.json held, as read, or nothing.
    std::optional<PlayerData> continueLast();

    // The record in play; null only when none was made yet (or a test took it away).
    PlayerData* record() { return record_.get(); }
    const PlayerData* record() const { return record_.get(); }
    // Replaces the record in play (or takes it away: then saves and lesson ends say "Missing PlayerData").
    void use(std::unique_ptr<PlayerData> record) { record_ = std::move(record); }
    std::string documentId() const { return record_ ? record_->documentId : std::string(); }

    Players& players() { return players_; }
    const PlayerRecordFiles& files() const { return files_; }
    // The document id of the player playing now; empty while the guest plays.
    const std::string& currentPlayer() const { return currentPlayer_; }
    bool playingAsGuest() const { return currentPlayer_.empty(); }

    // The record in play to its keyed save file, "guest" or its documentId's; without a record
    // "Missing PlayerData" is logged.
    void save(bool asGuest);
    // The record of the keyed save file of id becomes the one in play; false (changing nothing)
    // when the file is missing, holds no "data" or cannot be read, or the id is refused.
    bool load(const std::string& id);
    // Writes the record in play as PlayerData.json (see PlayerRecordFiles::writePlayerData).
    void writePlayerData() { if (record_) files_.writePlayerData(*record_); }

    // A player of the players file plays: their keyed save file's record, or a new one when they
    // have none (saved at once). False (logged) for an id the file does not hold.
    bool playAs(const std::string& documentId);
    // The guest plays: the guest save file's record, or a new guest record.
    void playAsGuest();
    // The guest's document id (the record in play's while the guest plays, else the guest save
    // file's); empty when the guest has none.
    std::string guestDocumentId() const;
    // The lessons the guest's record filed, FAP then CSP (empty when there is none).
    std::vector<GameSessions> guestLessons() const;
    // Copies the guest's lessons into the player's save file (and the record in play when it is
    // theirs); a lesson both filed keeps the player's log. False, with the reason, for an unknown
    // player or a file that cannot be written.
    bool carryGuestOver(const std::string& documentId, std::string& error);
    // A new player with a save file of their own and their name spoken; nothing, with the reason,
    // when the players file refused it.
    std::optional<PlayerEntry> add(const std::string& name, const std::string& picture, std::string& error);
    // The new name, with their record's fullName changed too; nothing, with the reason, when the
    // players file refused it.
    std::optional<std::string> rename(const std::string& documentId, const std::string& name,
                                      const std::string& picture, std::string& error);
    // The player leaves the players file (their save file is moved aside: its new path); the guest
    // plays when they were playing. Nothing, with the reason, when it cannot be done.
    std::optional<std::filesystem::path> remove(const std::string& documentId, std::string& error);
    // The player's first name spoken; null for an unknown player or when it cannot be made.
    const rt::AudioClip* nameClip(const std::string& documentId);

private:
    std::unique_ptr<PlayerData> newRecord(const std::string& documentId, const std::string& name) const;
    std::string dataFolder_;
    std::string defaultName_ = "Guest";
    std::string schoolId_ = "guest";
    PlayerRecordFiles files_;
    Players players_;
    PlayerNameVoices nameVoices_;
    std::unique_ptr<PlayerData> record_;
    std::string currentPlayer_;
};

}  // namespace dalawa
