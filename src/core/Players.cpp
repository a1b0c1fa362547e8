/*
 * Keeps the device's players as a list in memory and writes the whole list to disk after each
 * change. add, rename and remove share one pattern: check, change the list, write it, and undo the
 * change in memory if the write fails, so the list does not run ahead of the file. Typed names go
 * through cleanName and then checkName before they reach the list. remove also puts the player's
 * save file aside, and its order of steps keeps the progress in at least one place throughout.
 */
#include "core/Players.h"

#include <algorithm>

#include "core/SessionRecords.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "platform/Utf8.h"

namespace dalawa {

// These strings are the member names in the players file, so changing one would stop existing
// files from being read into that field. Members not listed go to unknownMembers.
DALAWA_REGISTER(PlayerEntry)
void PlayerEntry::reflect(rt::TypeBuilder<PlayerEntry>& t) {
    t.field("documentId", &PlayerEntry::documentId);
    t.field("name", &PlayerEntry::name);
    t.field("picture", &PlayerEntry::picture);
    t.keepUnknown(&PlayerEntry::unknownMembers);
}

DALAWA_REGISTER(PlayersFile)
void PlayersFile::reflect(rt::TypeBuilder<PlayersFile>& t) {
    t.field("version", &PlayersFile::version);
    t.field("players", &PlayersFile::players);
    t.keepUnknown(&PlayersFile::unknownMembers);
}

Players::Players(std::filesystem::path dataFolder, std::string saveLocation)
    : folder_(std::move(dataFolder)), saveLocation_(std::move(saveLocation)) {}

// Starts from an empty list, so a missing or unreadable file leaves no players rather than those
// of an earlier load. Entries are moved over one by one, and one whose name is empty after
// cleaning keeps the name it had.
void Players::load() {
    file_ = PlayersFile{};
    const std::filesystem::path path = file();
    std::error_code ec;
    if (folder_.empty() || !std::filesystem::exists(path, ec)) return;
    PlayersFile loaded;
    const std::string why = rt::readRecordFile(path, loaded, "is not a list of players");
    if (why.empty()) {
        // An entry without a usable id cannot name a save file; it is dropped, the rest kept.
        for (PlayerEntry& p : loaded.players) {
            // find searches the entries kept so far, so of two entries with the same id the first
            // stays and the second is left out.
            if (!rt::isSafeName(p.documentId) || find(p.documentId)) {
                rt::log::error("Player \"" + rt::utf8::shorten(p.name) + "\" in " + path.string() +
                               " has no usable document id; left out");
                continue;
            }
            // A name written by hand or by another program is held to the rules of a typed one.
            if (std::string clean = cleanName(p.name); !clean.empty()) p.name = std::move(clean);
            file_.players.push_back(std::move(p));
        }
        return;
    }
    std::string moveWhy;
    if (const auto aside = rt::moveAside(path, moveWhy))
        rt::log::error("The players file " + path.string() + " " + why + ": moved it to " + aside->string());
    else
        rt::log::error("The players file " + path.string() + " " + why + " and cannot be moved aside: " + moveWhy);
}

// For a save file that cannot be read as a record, so it is renamed without being parsed. An error
// from create_directories is not looked at by itself: rename sets ec again, and it fails if the
// folder is not there. The caller must pass a free target name, since a rename can replace an
// existing file. The log gets the technical reason, error the sentence for the user.
bool Players::moveWhole(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    std::filesystem::rename(from, to, ec);
    if (ec) {
        rt::log::error("Could not move " + from.string() + " to " + to.string() + ": " + ec.message());
        error = "The player's progress could not be put aside, so the player was kept.";
        return false;
    }
    rt::log::info("Moved the damaged save file " + from.string() + " to " + to.string() + " as it is");
    return true;
}

std::vector<PlayerEntry>::iterator Players::place(const std::string& documentId) {
    return std::find_if(file_.players.begin(), file_.players.end(),
                        [&](const PlayerEntry& p) { return p.documentId == documentId; });
}

// The pointer leads into the vector, so adding, removing or loading players can leave it dangling.
// Copy what is needed before such a call.
const PlayerEntry* Players::find(const std::string& documentId) const {
    for (const PlayerEntry& p : file_.players)
        if (p.documentId == documentId) return &p;
    return nullptr;
}

namespace {

// Characters that change how the text around them is shown or are not seen at all: direction
// marks, overrides and isolates, zero-width characters, the byte order mark, surrogates.
bool invisible(char32_t c) {
    return c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFFF9 && c <= 0xFFFB);
}

}  // namespace

// Spaces are held back until a visible character follows. For "  Ana   Maria " the leading spaces
// set nothing because out is empty, the inner run becomes one space written just before the M, and
// the trailing one is never written, giving "Ana Maria". The result can be empty, which checkName
// refuses.
std::string Players::cleanName(const std::string& typed) {
    std::string out;
    bool space = false;
    int marks = 0;  // on the last character kept; -1: no character to carry them
    // Composing first joins a letter and its accent into one character where one exists, so such
    // an accent does not count towards the limit on marks.
    const std::string text = rt::utf8::composed(typed);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = rt::utf8::next(text, i);
        if (rt::utf8::isSpace(c)) {
            space = !out.empty();
            // A mark straight after a space has no letter to sit on; -1 makes the test below drop
            // it until the next letter sets marks to 0.
            marks = -1;
            continue;
        }
        // Dropped characters leave space and marks untouched, so an unseen character between a
        // letter and its accent does not part them.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == rt::utf8::kReplacement || invisible(c)) continue;
        if (rt::utf8::isMark(c)) {
            // A mark needs a letter to sit on, and a letter needs only a few.
            if (out.empty() || space || marks < 0 || marks >= kMaxMarksPerCharacter) continue;
            ++marks;
            rt::utf8::append(out, c);
            continue;
        }
        if (space) out += ' ';
        space = false;
        marks = 0;
        rt::utf8::append(out, c);
    }
    return out;
}

// Expects a name already cleaned. The limit counts characters rather than bytes, so an accented
// letter that takes two bytes in UTF-8 is not counted twice. Two players may have the same name,
// as only the id tells them apart.
bool Players::checkName(const std::string& name, std::string& error) const {
    if (name.empty()) {
        error = "Type a name first.";
        return false;
    }
    if (rt::utf8::length(name) > kMaxNameCharacters) {
        error = "A name can have at most " + std::to_string(kMaxNameCharacters) + " letters.";
        return false;
    }
    return true;
}

// Writes the list as it stands in memory, already changed, so on false the caller has to undo its
// change.
bool Players::write(std::string& error) const {
    if (folder_.empty()) {
        error = "There is no data folder to keep players in.";
        return false;
    }
    std::string why;
    if (!rt::writeFileAtomic(file(), rt::writeJson(rt::toJson(file_)), why)) {
        error = "The players could not be saved: " + why;
        rt::log::error("Could not write " + file().string() + ": " + why);
        return false;
    }
    return true;
}

std::optional<PlayerEntry> Players::add(const std::string& typed, const std::string& picture, std::string& error) {
    const std::string name = cleanName(typed);
    if (!checkName(name, error)) return std::nullopt;
    if (file_.players.size() >= kMaxPlayers) {
        error = "There can be at most " + std::to_string(kMaxPlayers) + " players. Remove one first.";
        return std::nullopt;
    }
    PlayerEntry entry{rt::Application::newGuid(), name, picture};
    file_.players.push_back(entry);
    if (!write(error)) {
        // The new entry is still the last one, so this restores the list exactly.
        file_.players.pop_back();
        return std::nullopt;
    }
    rt::log::info("Added the player " + entry.documentId);
    return entry;
}

bool Players::rename(const std::string& documentId, const std::string& typed, const std::string& picture,
                     std::string& error) {
    const std::string name = cleanName(typed);
    if (!checkName(name, error)) return false;
    auto it = place(documentId);
    if (it == file_.players.end()) {
        error = "That player is not on this device any more.";
        return false;
    }
    // The whole entry is kept, so a failed write brings back both name and picture. An empty
    // picture means the old one stays.
    const PlayerEntry before = *it;
    it->name = name;
    if (!picture.empty()) it->picture = picture;
    if (!write(error)) {
        *it = before;
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> Players::remove(const std::string& id, std::string& error) {
    // A copy: the caller's string may be the entry's own, which the removal frees.
    const std::string documentId = id;
    auto it = place(documentId);
    if (it == file_.players.end()) {
        error = "That player is not on this device any more.";
        return std::nullopt;
    }
    // Copied because erase destroys the entry, and it is still needed for the copy put aside and
    // for undoing the removal.
    const PlayerEntry entry = *it;
    rt::SaveStore store(folder_);
    const std::string saved = saveLocation_ + documentId + ".json";
    std::string why;
    std::filesystem::path copy;
    if (store.exists(saved)) {
        // The copy is written whole before anything else changes, so a failure loses nothing.
        std::string relative = saveLocation_ + "removed/" + documentId + ".json";
        // Finds a free name, so an earlier copy is not overwritten: a player "a" removed three
        // times leaves a.json, a.2.json and a.3.json. The first has no number, and wasRemoved in
        // PlayerRecordFiles relies on that.
        for (int n = 2; store.exists(relative); ++n)
            relative = saveLocation_ + "removed/" + documentId + "." + std::to_string(n) + ".json";
        const std::optional<rt::Json> record = store.load(saved, "data");
        copy = *rt::safeJoin(folder_, relative, why);
        PlayerData readable;
        std::vector<rt::ContentError> errors;
        // Parsing into readable is only a test. What is saved is the JSON as loaded, so members
        // that PlayerData does not know are not lost in the copy. The entry goes into the same
        // file under "player", so name and picture stay with the progress.
        if (!record || !rt::fromJson(*record, readable, errors)) {
            // A damaged file cannot take the player's name beside it, but it is theirs: it goes
            // aside as it is, and the player can still be removed.
            if (!moveWhole(*rt::safeJoin(folder_, saved, why), copy, error)) return std::nullopt;
        } else if (!store.save(relative, "data", *record) || !store.save(relative, "player", rt::toJson(entry))) {
            error = "The player's progress could not be put aside, so the player was kept.";
            return std::nullopt;
        }
    }
    // erase invalidates the iterator, so the position is kept as an index. If the third of five
    // players cannot be removed, at is 2 and the entry goes back between the same neighbours.
    const auto at = it - file_.players.begin();
    file_.players.erase(it);
    std::error_code ec;
    if (!write(error)) {
        file_.players.insert(file_.players.begin() + at, entry);
        // If the save file is still there, copy is a duplicate and is deleted. If it is gone,
        // moveWhole had moved it, so copy is the only one and is moved back.
        if (!copy.empty() && store.exists(saved)) std::filesystem::remove(copy, ec);
        else if (!copy.empty()) std::filesystem::rename(copy, *rt::safeJoin(folder_, saved, why), ec);  // put back
        return std::nullopt;
    }
    // The original is deleted only once the new list is on disk, so stopping before this point
    // leaves a spare file, not lost progress. After moveWhole there is no original and this is
    // skipped. A failed deletion is only logged, as the player has already left the list.
    if (!copy.empty() && store.exists(saved)) {
        std::filesystem::remove(*rt::safeJoin(folder_, saved, why), ec);
        if (ec) rt::log::error("Could not remove " + saved + " after copying it: " + ec.message());
    }
    rt::log::info("Removed the player " + documentId + (copy.empty() ? "" : "; their record is kept in " + copy.string()));
    return copy;
}

}  // namespace dalawa
