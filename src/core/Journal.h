// The journal: what the child did, kept in an SQLite database in the data folder, beside the player
// record and the save files (never instead of them). The flow never reads it; `dalawa report` and
// the grown-ups' screens do.
//
//   lessonStarted    a lesson card started a lesson (opens a run of that lesson)
//   activityEntered  a scene of the lesson was entered (starts the activity's real-time clock)
//   activityCompleted an activity's end panel came up: real seconds, wrong answers, content slot
//   activitySkipped  an activity's content could not be played (its end panel came up at once):
//                    content slot and the reason; never counted as done
//   visitLeft        a scene of the lesson was left with Back or Home (and perhaps the lesson with it)
//   lessonFiled      the lesson ended with Next and was filed (ends the run)
//
// Rows carry the player's document id and this device's id (a random id kept in the data folder)
// and the run (the id of its lesson_started row on that device), so journals of several devices can
// be merged. Each event is one transaction. The program opens the journal when it is first needed
// (a row to write, the corner about to read it, the sync), so a start that plays nothing never
// opens SQLite. Nothing here ever stops play or waits: a row that cannot be written now (another
// process holds the write lock, the disk is full, the journal could not be opened) waits in memory
// and is written, in order, when the journal can be written again; a journal that failed is
// opened again. Failures are logged once until a write works again.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SessionRecords.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dalawa {

// How a visit was left before its activity was done with.
enum class LeftWith { Back, Home };

// One row of the journal, as read back.
struct JournalEvent {
    long long id = 0;
    std::string deviceId;
    std::string documentId;
    long long run = 0;
    std::string at;    // UTC, "YYYY-MM-DDTHH:MM:SSZ"
    // "lesson_started", "activity_completed", "activity_skipped", "visit_left", "lesson_filed"
    std::string kind;
    bool isFap = false;
    int lessonIndex = 0;
    std::string scene;
    std::string slot;
    std::optional<double> seconds;  // activity_completed: since the scene was entered; lesson_filed: since the start
    std::optional<int> wrongAnswers;
    std::string leftWith;  // visit_left: "Back" or "Home"
    std::string reason;    // activity_skipped: why its content could not be played
    // A lesson found filed in the player record but not here (the run was cut short just after the
    // lesson ended) and added at the next start; its seconds are not known.
    bool recovered() const { return kind == "lesson_filed" && slot == kRecoveredMark; }
    static constexpr const char* kRecoveredMark = "recovered";
};

// The columns of an event, in the order every reader of the journal selects them, and the event
// read back from a row of such a select.
constexpr const char* kJournalEventColumns =
    "id, device_id, document_id, run, at, kind, is_fap, lesson_index, scene, slot, seconds, wrong_answers, left_with, "
    "reason";
JournalEvent journalEventFrom(sqlite3_stmt* row);

// The longest reason a skipped activity's row keeps, in bytes.
constexpr std::size_t kMaxReasonBytes = 160;
// The reason as kept: cut to most bytes (ending "...") at a character boundary.
std::string shortReason(const std::string& reason, std::size_t most = kMaxReasonBytes);

// A player's document id with the name they had when they last started a lesson.
struct JournalPlayer {
    std::string documentId;
    std::string fullName;
};

struct JournalContents {
    std::vector<JournalPlayer> players;
    std::vector<JournalEvent> events;  // in the order written
};

class Journal {
public:
    static constexpr int kSchemaVersion = 3;
    // "dala": a database with another application id is another program's and is never adopted.
    static constexpr int kApplicationId = 0x64616c61;
    // Rows kept in memory while the journal cannot be written; past it the oldest go (logged once).
    static constexpr std::size_t kMaxPendingRows = 10000;
    // How often retry() tries again while rows wait or the journal is closed.
    static constexpr double kRetrySeconds = 1.0;
    static constexpr const char* kFileName = "journal.sqlite";
    static constexpr const char* kDeviceIdFileName = "device-id";

    // When the database is opened: at once, or by open() or the first row, whichever comes first.
    enum class Opening { Now, WhenNeeded };

    // The journal of the folder, with its device id (made and kept when missing). Opening creates
    // the database when missing; a damaged one, one that is not a file (a folder, a pipe, a link)
    // or another program's database is moved aside ("journal.sqlite.unreadable") and a fresh one
    // started. Never fails: a journal that cannot be opened is logged once and opened again by
    // retry().
    explicit Journal(const std::filesystem::path& folder, Opening opening = Opening::Now);
    // A journal never opened in this run that still has lessons to recover opens to write them:
    // a start that played nothing still mends the journal.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens the database unless it was opened (or tried) before, writing the recoveries that
    // waited for it. Rows and retry() call it; call it before another reader needs what waits.
    void open();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& deviceId() const { return deviceId_; }
    const std::filesystem::path& file() const { return file_; }

    // The monotonic clock, in seconds, that times activities and lessons; tests replace it.
    void setClock(std::function<double()> seconds) { clock_ = std::move(seconds); }

    void lessonStarted(const std::string& documentId, const std::string& fullName, bool isFap, int lessonIndex);
    void activityEntered();
    void activityCompleted(const std::string& documentId, const std::string& scene, const std::string& slot,
                           int wrongAnswers);
    // The activity's content could not be played; reason says why (kept short, see shortReason).
    void activitySkipped(const std::string& documentId, const std::string& scene, const std::string& slot,
                         const std::string& reason);
    // leavesLesson: the lesson is left unfinished (Home, or Back on its first scene); its run ends.
    void visitLeft(const std::string& documentId, const std::string& scene, LeftWith how, bool leavesLesson);
    void lessonFiled(const std::string& documentId);
    // The player's name as it is now (a rename), without waiting for their next lesson.
    void playerNamed(const std::string& documentId, const std::string& fullName);
    // Adds a recovered lesson_filed row for each lesson of the record that the journal has never
    // seen filed for its player, so the journal and the record agree.
    void recoverFiledLessons(const PlayerData& record);
    // Called every frame: writes waiting rows, or opens the journal again, at most every
    // kRetrySeconds by the journal's clock. Never waits on a lock.
    void retry();
    std::size_t pendingRows() const { return pending_.size(); }

    // Reads the journal of a folder without changing it. False with a reason a person can act on
    // when there is none, or it is damaged or of a newer version.
    static bool read(const std::filesystem::path& folder, JournalContents& out, std::string& error);

private:
    struct Run {
        std::shared_ptr<long long> id;  // the lesson_started row's id, once it is written
        bool isFap = false;
        int lessonIndex = 0;
        double startedAt = 0;
    };
    // A row waiting to be written, holding everything it needs.
    struct Row {
        std::string documentId;
        const char* kind = nullptr;  // null: only the player's name
        std::string at;
        bool isFap = false;
        int lessonIndex = 0;
        std::shared_ptr<long long> run;  // null: run 0
        std::string scene, slot;
        std::optional<double> seconds;
        std::optional<int> wrongAnswers;
        const char* leftWith = nullptr;
        std::string reason;
        std::optional<std::string> fullName;  // a lesson start or a rename: the player's name
        bool startsRun = false;                // its id becomes the run's id
    };

    bool openDatabase(std::string& why);
    bool adoptable(std::string& why);
    bool prepare(std::string& why);
    void close();
    void queue(Row row);
    // Writes waiting rows in order until one fails; false when some are left.
    bool flush();
    // One transaction: the row, and for a lesson start its run id and the player's name.
    bool write(Row& row);
    void failed(const std::string& what);
    Row row(const std::string& documentId, const char* kind) const;

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::string deviceId_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* setRun_ = nullptr;
    sqlite3_stmt* player_ = nullptr;
    std::function<double()> clock_;
    std::optional<Run> run_;
    double activityStartedAt_ = 0;
    std::deque<Row> pending_;
    std::optional<double> lastTry_;
    std::vector<PlayerData> recoverWhenOpen_;
    std::string deviceIdProblem_;  // logged once the journal opens
    bool wanted_ = false;    // open() was called: retry() keeps it open from now on
    bool failing_ = false;   // a failure was logged; the next one is not
    bool dropping_ = false;  // dropping the oldest waiting rows was logged
    bool newer_ = false;     // a newer version's journal: never written, never tried again
};

}  // namespace dalawa
