// The journal: what the child did, kept in an SQLite database in the data folder, beside the player
// record and the save files (never instead of them). The flow never reads it; `dalawa report` and
// the grown-ups' screens do.
//
//   lessonStarted    a lesson card started a lesson (opens a run of that lesson)
//   activityEntered  a scene of the lesson was entered (starts the activity's real-time clock)
//   activityCompleted an activity's end panel came up: real seconds, wrong answers, content slot
//   visitLeft        a scene of the lesson was left with Back or Home (and perhaps the lesson with it)
//   lessonFiled      the lesson ended with Next and was filed (ends the run)
//
// Rows carry the player's document id and this device's id (a random id kept in the data folder)
// and the run (the id of its lesson_started row on that device), so journals of several devices can
// be merged. Each event is one transaction. Nothing here ever stops play: a journal that cannot be
// opened or written is logged once and the events go nowhere until a write works again.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    std::string kind;  // "lesson_started", "activity_completed", "visit_left", "lesson_filed"
    bool isFap = false;
    int lessonIndex = 0;
    std::string scene;
    std::string slot;
    std::optional<double> seconds;  // activity_completed: since the scene was entered; lesson_filed: since the start
    std::optional<int> wrongAnswers;
    std::string leftWith;  // visit_left: "Back" or "Home"
};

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
    static constexpr int kSchemaVersion = 2;
    static constexpr const char* kFileName = "journal.sqlite";
    static constexpr const char* kDeviceIdFileName = "device-id";

    // Opens the journal of the folder, creating it and the device id when missing. A damaged
    // database is moved aside ("journal.sqlite.unreadable") and a fresh one started. Never fails:
    // a journal that cannot be opened is logged once and writes nothing.
    explicit Journal(const std::filesystem::path& folder);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    const std::string& deviceId() const { return deviceId_; }
    const std::filesystem::path& file() const { return file_; }

    // The monotonic clock, in seconds, that times activities and lessons; tests replace it.
    void setClock(std::function<double()> seconds) { clock_ = std::move(seconds); }

    void lessonStarted(const std::string& documentId, const std::string& fullName, bool isFap, int lessonIndex);
    void activityEntered();
    void activityCompleted(const std::string& documentId, const std::string& scene, const std::string& slot,
                           int wrongAnswers);
    // leavesLesson: the lesson is left unfinished (Home, or Back on its first scene); its run ends.
    void visitLeft(const std::string& documentId, const std::string& scene, LeftWith how, bool leavesLesson);
    void lessonFiled(const std::string& documentId);

    // Reads the journal of a folder without changing it. False with a reason a person can act on
    // when there is none, or it is damaged or of a newer version.
    static bool read(const std::filesystem::path& folder, JournalContents& out, std::string& error);

private:
    struct Run {
        long long id = 0;
        bool isFap = false;
        int lessonIndex = 0;
        double startedAt = 0;
    };
    struct Row {
        const std::string* documentId;
        const char* kind;
        const std::string* scene = nullptr;
        const std::string* slot = nullptr;
        std::optional<double> seconds;
        std::optional<int> wrongAnswers;
        const char* leftWith = nullptr;
    };

    bool openDatabase(std::string& why);
    bool prepare(std::string& why);
    void close();
    // One transaction: the row, and for a lesson start its run id and the player's name.
    bool write(const Row& row, const std::string* fullName);
    void failed(const std::string& what);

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
    bool failing_ = false;  // a failure was logged; the next one is not
};

}  // namespace dalawa
