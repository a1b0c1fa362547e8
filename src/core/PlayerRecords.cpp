/*
 * Decides whose record is in play and keeps the players list, the record in memory and the save
 * files in step. continueLast comes first: it reads the players list in which the other calls look
 * ids up, and it leaves a record in play whatever it finds on disk. Later playAs and playAsGuest
 * change record_ and currentPlayer_ together, an empty currentPlayer_ meaning the guest. A change
 * to a player goes to the players list first; the save file, the record in play and the spoken
 * name follow only when the list accepted it.
 */
#include "core/PlayerRecords.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <utility>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace dalawa {

namespace {

// Local time with zero-padded fields, so nine in the morning is written as 09. localtime_r fills
// the tm given to it rather than a buffer shared between threads.
std::string recordDateTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    std::ostringstream out;
    out << std::put_time(&tm, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

}  // namespace

// files_ is built from the member dataFolder_ because the parameter has been moved from by then;
// this relies on dataFolder_ being declared before files_. saveLocation is not moved, since
// players_ needs it as well. With an empty folder players_ and nameVoices_ stay as built by
// default.
PlayerRecords::PlayerRecords(std::string dataFolder, std::string saveLocation, std::string defaultName,
                             std::string schoolId)
    : dataFolder_(std::move(dataFolder)),
      defaultName_(std::move(defaultName)),
      schoolId_(std::move(schoolId)),
      files_(dataFolder_, saveLocation) {
    if (dataFolder_.empty()) return;
    players_ = Players(dataFolder_, saveLocation);
    nameVoices_ = PlayerNameVoices(dataFolder_);
}

std::unique_ptr<PlayerData> PlayerRecords::newRecord(const std::string& documentId, const std::string& name) const {
    return std::make_unique<PlayerData>(documentId, name, schoolId_, recordDateTimeNow());
}

// Say PlayerData.json holds id X. If X is a listed player, they play on. If the guest file also
// holds X, the record of PlayerData.json is taken, not the guest file's. If X is neither and a
// guest file exists, the guest file's record is taken; without one, X itself goes on with
// currentPlayer_ empty. A removed X counts as no last record.
std::optional<PlayerData> PlayerRecords::continueLast() {
    std::optional<PlayerData> lastRead;
    if (!dataFolder_.empty()) {
        players_.load();
        std::unique_ptr<PlayerData> last = files_.continued();
        // Copied before the choice below drops or moves the record, so the caller gets it as read
        // even when it is not continued.
        if (last) lastRead = *last;
        if (last && !players_.find(last->documentId) && files_.wasRemoved(last->documentId)) {
            // A removed player's progress is kept in their copy aside; nobody else carries it on.
            rt::log::info("The player record " + files_.playerDataPath() + " is of the removed player " +
                          last->documentId + "; it is not continued");
            last.reset();
        }
        if (last && players_.find(last->documentId)) {
            // The last lesson was a player's: they go on, as a child alone on a tablet expects.
            currentPlayer_ = last->documentId;
            record_ = std::move(last);
            // The players list has the current name, while the record may hold one from before a
            // rename. find cannot return null here, as this branch was entered by finding the same
            // id.
            record_->fullName = players_.find(currentPlayer_)->name;
        } else if (std::unique_ptr<PlayerData> guest = files_.guest();
                   guest && (!last || last->documentId != guest->documentId)) {
            // PlayerData.json is the guest's unless another record was written last (a player
            // removed since): then the guest goes on with their own.
            record_ = std::move(guest);
            rt::log::info("Continued the player record of the guest save file " + files_.guestFile());
        } else if (last) {
            record_ = std::move(last);
        }
    }
    if (!record_) record_ = newRecord(rt::Application::newGuid(), defaultName_);
    return lastRead;
}

void PlayerRecords::save(bool asGuest) {
    if (!record_) {
        rt::log::error("Missing PlayerData");
        return;
    }
    files_.save(asGuest ? std::string("guest") : record_->documentId, *record_);
}

// Changes only record_, and only after a successful read. currentPlayer_ is left alone, so a
// caller that switches players must set it too, as playAs does.
bool PlayerRecords::load(const std::string& id) {
    std::unique_ptr<PlayerData> loaded = files_.load(id);
    if (!loaded) return false;
    record_ = std::move(loaded);
    return true;
}

std::string PlayerRecords::guestDocumentId() const {
    if (playingAsGuest()) return documentId();
    const std::unique_ptr<PlayerData> guest = files_.guest();
    return guest ? guest->documentId : std::string();
}

std::vector<GameSessions> PlayerRecords::guestLessons() const {
    std::vector<GameSessions> out;
    // saved owns a record read from disk, while guest merely points to it or to record_, so saved
    // has to live until the copying is done. While the guest plays, the record in memory is used,
    // which may be ahead of the file.
    const std::unique_ptr<PlayerData> saved = playingAsGuest() ? nullptr : files_.guest();
    const PlayerData* guest = playingAsGuest() ? record_.get() : saved.get();
    if (guest) {
        out = guest->fapSesh;
        out.insert(out.end(), guest->cspSesh.begin(), guest->cspSesh.end());
    }
    return out;
}

bool PlayerRecords::carryGuestOver(const std::string& documentId, std::string& error) {
    const PlayerEntry* entry = players_.find(documentId);
    if (!entry) {
        error = "no player " + documentId + " on this device";
        return false;
    }
    std::vector<GameSessions> fap, csp;
    // guestLessons gives one joined list, so isFap sorts the lessons back into the two kinds the
    // record keeps apart.
    for (const GameSessions& g : guestLessons()) (g.isFap ? fap : csp).push_back(g);
    std::unique_ptr<PlayerData> record = files_.holds(documentId) ? files_.load(documentId) : nullptr;
    if (!record) record = newRecord(documentId, entry->name);
    // The guest's lessons come first; a lesson the player filed too keeps the player's own log.
    auto merge = [](std::vector<GameSessions>& mine, const std::vector<GameSessions>& theirs) {
        // Lessons are matched by sessionIndex within one kind. With mine holding 1 and 3 and
        // theirs 1 and 2, mine ends as 1, 3, 2: the player's own 1 stays and only 2 is added.
        // Carrying the same lessons over again therefore adds nothing.
        for (const GameSessions& g : theirs)
            if (std::none_of(mine.begin(), mine.end(), [&](const GameSessions& m) { return m.sessionIndex == g.sessionIndex; }))
                mine.push_back(g);
    };
    merge(record->fapSesh, fap);
    merge(record->cspSesh, csp);
    if (!files_.save(documentId, *record)) {
        error = "could not write " + files_.keyedFile(documentId);
        return false;
    }
    // Done only after the write succeeded, so a failed one leaves the record in play as it was.
    if (currentPlayer_ == documentId) record_ = std::move(record);
    rt::log::info("Carried the guest's " + std::to_string(fap.size() + csp.size()) + " lessons over to " + documentId);
    return true;
}

bool PlayerRecords::playAs(const std::string& documentId) {
    const PlayerEntry* entry = players_.find(documentId);
    if (!entry) {
        rt::log::error("No player \"" + rt::utf8::shorten(documentId) + "\" on this device");
        return false;
    }
    // Choosing the player who already plays keeps the record in memory, so lessons not yet saved
    // are not replaced by the file's. In a real switch the outgoing record is dropped without
    // being saved; a caller that needs it must save first.
    if (currentPlayer_ != documentId || !record_ || record_->documentId != documentId) {
        // holds is asked first so that a player without a file does not cause load's error log.
        // When load succeeds it has already replaced record_, which is why the next branch can
        // compare ids.
        if (!(files_.holds(documentId) && load(documentId))) {
            // A new player, or one whose file is gone: a fresh record, kept at once.
            record_ = newRecord(documentId, entry->name);
        } else if (record_->documentId != documentId) {
            rt::log::error("The save file of " + documentId + " held the record of " +
                           rt::utf8::shorten(record_->documentId) + "; it is kept as " + documentId + "'s");
            record_->documentId = documentId;
        }
        currentPlayer_ = documentId;
        record_->fullName = entry->name;  // renamed while their record was not loaded
        // save(false) names the file after record_->documentId, so the id must have been put right
        // above before this runs.
        save(false);
    }
    rt::log::info("Playing as " + documentId);
    return true;
}

void PlayerRecords::playAsGuest() {
    if (playingAsGuest() && record_) return;
    currentPlayer_.clear();
    std::unique_ptr<PlayerData> guest = files_.guest();
    // A new guest record lives only in memory at this point; it reaches the guest file with
    // save(true).
    record_ = guest ? std::move(guest) : newRecord(rt::Application::newGuid(), defaultName_);
    rt::log::info("Playing as the guest");
}

std::optional<PlayerEntry> PlayerRecords::add(const std::string& name, const std::string& picture, std::string& error) {
    std::optional<PlayerEntry> added = players_.add(name, picture, error);
    if (!added) return added;
    nameClip(added->documentId);  // made now, so the picker speaks at once
    // Their save file exists from the start, so the corner and the picker never meet a player
    // without a record.
    files_.save(added->documentId, *newRecord(added->documentId, added->name));
    return added;
}

std::optional<std::string> PlayerRecords::rename(const std::string& documentId, const std::string& name,
                                                 const std::string& picture, std::string& error) {
    if (!players_.rename(documentId, name, picture, error)) return std::nullopt;
    // Read back from the list because cleaning may have changed the typed text, and copied because
    // find points into the list.
    const std::string newName = players_.find(documentId)->name;
    nameClip(documentId);
    // The record in play may be ahead of its file, so it is changed in memory and saved from
    // there. Another player's file is loaded, changed and saved. Without a file there is nothing
    // to change, and playAs sets fullName when it makes the record.
    if (currentPlayer_ == documentId && record_) {
        record_->fullName = newName;
        save(false);
    } else if (std::unique_ptr<PlayerData> saved = files_.holds(documentId) ? files_.load(documentId) : nullptr) {
        saved->fullName = newName;
        files_.save(documentId, *saved);
    }
    return newName;
}

std::optional<std::filesystem::path> PlayerRecords::remove(const std::string& id, std::string& error) {
    // A copy: the caller's string may be the players list's own, which the removal frees.
    const std::string documentId = id;
    std::optional<std::filesystem::path> copy = players_.remove(documentId, error);
    // Only nullopt means refusal. An empty path is a success: the player had no save file to put
    // aside.
    if (!copy) return copy;
    // Switching before the removal succeeded would leave the guest playing after a refusal.
    if (currentPlayer_ == documentId) playAsGuest();
    nameVoices_.forget(documentId);  // made from the name again if they are ever put back
    return copy;
}

const rt::AudioClip* PlayerRecords::nameClip(const std::string& documentId) {
    const PlayerEntry* entry = players_.find(documentId);
    return entry ? nameVoices_.clip(documentId, entry->name) : nullptr;
}

}  // namespace dalawa
