// The players of this device: each child's first name and picture, and the document id that names
// their keyed save file. Kept in "players.json" in the data folder, beside the save files, so the
// first screen can show every player without opening their records, and the save files keep the
// fields they have always had.
//
//   Players players(dataFolder, "pelkoSave/");
//   players.load();
//   auto ana = players.add("Ana", "things/cat", error);   // a new document id
//   players.rename(ana->documentId, "Ana Maria", error);
//   players.remove(ana->documentId, error);               // the save file goes to pelkoSave/removed/
//
// Every change is written at once (atomically); a change that cannot be written is undone and
// reported, so what is shown is always what is on disk.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace dalawa {

struct PlayerEntry {
    DALAWA_PLAIN(PlayerEntry)
    std::string documentId;
    std::string name;     // the first name a grown-up typed
    std::string picture;  // a picture of the content pack ("things/cat"): how a child finds their own
    rt::Json unknownMembers;  // written by a newer version: kept and written back as they were
};

struct PlayersFile {
    DALAWA_PLAIN(PlayersFile)
    int version = 1;
    std::vector<PlayerEntry> players;
    rt::Json unknownMembers;
};

class Players {
public:
    static constexpr const char* kFileName = "players.json";
    static constexpr std::size_t kMaxNameCharacters = 24;
    // The picker shows every player at a size a child can tap.
    static constexpr std::size_t kMaxPlayers = 8;
    // Combining marks kept on one letter (as the name field keeps them).
    static constexpr int kMaxMarksPerCharacter = 4;

    Players() = default;
    Players(std::filesystem::path dataFolder, std::string saveLocation);

    // Reads the file; a missing file is no players. An unreadable one is moved aside (logged) and
    // the list starts empty, so one bad file never keeps a child from playing.
    void load();
    const std::vector<PlayerEntry>& all() const { return file_.players; }
    std::size_t size() const { return file_.players.size(); }
    const PlayerEntry* find(const std::string& documentId) const;

    // Adds a player with a new document id; nullopt with a reason a grown-up can act on when the
    // name is empty or too long, the list is full, or the file cannot be written.
    std::optional<PlayerEntry> add(const std::string& name, const std::string& picture, std::string& error);
    // A new name, and a new picture unless picture is empty.
    bool rename(const std::string& documentId, const std::string& name, const std::string& picture, std::string& error);
    // Drops the player and moves their save file, with their name and picture, to
    // "<saveLocation>removed/<documentId>.json" (a new name when that is taken), so a removal by
    // mistake can be undone by hand; a save file that cannot be read is moved there as it is. The
    // copy's path (empty when the player never saved a record).
    std::optional<std::filesystem::path> remove(const std::string& documentId, std::string& error);

    // A name as typed, made fit to keep: trimmed, runs of spaces as one; control characters,
    // direction overrides, zero-width characters and marks with no letter to sit on gone, and
    // at most kMaxMarksPerCharacter marks on a letter.
    static std::string cleanName(const std::string& typed);
    std::filesystem::path file() const { return folder_ / kFileName; }

private:
    std::vector<PlayerEntry>::iterator place(const std::string& documentId);
    bool write(std::string& error) const;
    static bool moveWhole(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
    bool checkName(const std::string& name, std::string& error) const;
    std::filesystem::path folder_;
    std::string saveLocation_ = "pelkoSave/";
    PlayersFile file_;
};

}  // namespace dalawa
