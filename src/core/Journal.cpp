#include "core/Journal.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <random>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace dalawa {

namespace fs = std::filesystem;

namespace {

// Schema 1. Times are UTC text, so rows sort and merge the same on every device.
constexpr const char* kSchema = R"sql(
CREATE TABLE players(
  document_id TEXT PRIMARY KEY,
  full_name TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE events(
  id INTEGER PRIMARY KEY,
  device_id TEXT NOT NULL,
  document_id TEXT NOT NULL,
  run INTEGER NOT NULL,
  at TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('lesson_started', 'activity_completed', 'visit_left', 'lesson_filed')),
  is_fap INTEGER NOT NULL,
  lesson_index INTEGER NOT NULL,
  scene TEXT NOT NULL DEFAULT '',
  slot TEXT NOT NULL DEFAULT '',
  seconds REAL,
  wrong_answers INTEGER,
  left_with TEXT CHECK (left_with IS NULL OR left_with IN ('Back', 'Home'))
);
CREATE INDEX events_by_run ON events(device_id, run);
PRAGMA user_version = 1;
)sql";

// Schema 2: each row's mark of having been stored by the school's sync service (UTC text, NULL
// until then). The partial index keeps finding what is left to send cheap in a long journal.
constexpr const char* kSchema2 = R"sql(
ALTER TABLE events ADD COLUMN sent_at TEXT;
CREATE INDEX events_unsent ON events(id) WHERE sent_at IS NULL;
PRAGMA user_version = 2;
)sql";

constexpr const char* kInsert =
    "INSERT INTO events(device_id, document_id, run, at, kind, is_fap, lesson_index, scene, slot, seconds, "
    "wrong_answers, left_with) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
constexpr const char* kSetRun = "UPDATE events SET run = id WHERE id = ?1";
constexpr const char* kPlayer =
    "INSERT INTO players(document_id, full_name, updated_at) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(document_id) DO UPDATE SET full_name = excluded.full_name, updated_at = excluded.updated_at";

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool validDeviceId(const std::string& s) {
    if (s.size() < 8 || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
    return true;
}

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The user_version of an open database; false with SQLite's code when it cannot be read.
bool schemaVersion(sqlite3* db, int& version, int& code) {
    sqlite3_stmt* s = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(s);
        if (code == SQLITE_ROW) {
            version = sqlite3_column_int(s, 0);
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(s);
    return code == SQLITE_OK;
}

bool quickCheck(sqlite3* db, std::string& why) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    bool ok = false;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        ok = text && std::string(text) == "ok";
        if (!ok) why = text ? text : "integrity check failed";
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    return ok;
}

std::string columnText(sqlite3_stmt* s, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return text ? std::string(text) : std::string();
}

void bindText(sqlite3_stmt* s, int i, const std::string* text) {
    if (text) sqlite3_bind_text(s, i, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_text(s, i, "", 0, SQLITE_STATIC);
}

// Runs a prepared statement that returns no rows, and readies it for the next use.
int run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

Journal::Journal(const fs::path& folder)
    : folder_(folder), file_(folder / kFileName), clock_(steadySeconds) {
    // The device id first: rows are worth merging only if they say where they were written.
    std::string idText, why;
    if (fs::exists(folder_ / kDeviceIdFileName) && rt::readFile(folder_ / kDeviceIdFileName, idText, why)) {
        while (!idText.empty() && (idText.back() == '\n' || idText.back() == '\r' || idText.back() == ' '))
            idText.pop_back();
    }
    std::string deviceIdProblem;
    if (validDeviceId(idText)) {
        deviceId_ = idText;
    } else {
        deviceId_ = rt::Application::newGuid();
        if (!rt::writeFileAtomic(folder_ / kDeviceIdFileName, deviceId_ + "\n", why)) deviceIdProblem = why;
    }

    if (!openDatabase(why)) {
        close();
        rt::log::error("Journal " + file_.string() + " cannot be opened (" + why +
                       "); play goes on without a journal");
        return;
    }
    if (!deviceIdProblem.empty())
        rt::log::error("Journal device id cannot be kept in " + (folder_ / kDeviceIdFileName).string() + " (" +
                       deviceIdProblem + "); this run's rows carry a new one");
}

Journal::~Journal() { close(); }

void Journal::close() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &insert_, &setRun_, &player_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool Journal::openDatabase(std::string& why) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
        if (int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 250);
        int version = 0, code = SQLITE_OK;
        std::string damage;
        bool readable = schemaVersion(db_, version, code);
        if (!readable && !isDamage(code)) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        if (readable && version > 0 && !quickCheck(db_, damage)) readable = false;
        else if (!readable) damage = sqlite3_errmsg(db_);
        if (!readable) {
            if (attempt > 0) {
                why = damage;
                return false;
            }
            // Keep the damaged journal for inspection and start a fresh one: play must not depend on it.
            close();
            std::string moveWhy;
            const std::optional<fs::path> aside = rt::moveAside(file_, moveWhy);
            if (!aside) {
                why = "damaged (" + damage + ") and cannot be moved aside: " + moveWhy;
                return false;
            }
            // Its write-ahead log belongs to it, not to the fresh journal.
            for (const char* suffix : {"-wal", "-shm"}) {
                fs::path side = file_, sideAside = *aside;
                side += suffix;
                sideAside += suffix;
                std::error_code ec;
                if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
            }
            rt::log::error("Journal " + file_.string() + " is damaged (" + damage + "): moved it to " +
                           aside->string() + " and started a new one");
            continue;
        }
        if (version > kSchemaVersion) {
            why = "it was written by a newer dalawa (schema " + std::to_string(version) + ")";
            return false;
        }
        if (sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        if (version < kSchemaVersion) {
            // Each step from the version found, in one transaction: a journal is never half migrated.
            std::string schema = "BEGIN IMMEDIATE;";
            if (version < 1) schema += kSchema;
            if (version < 2) schema += kSchema2;
            schema += "COMMIT;";
            if (sqlite3_exec(db_, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                why = sqlite3_errmsg(db_);
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        return prepare(why);
    }
    return false;
}

bool Journal::prepare(std::string& why) {
    const std::pair<sqlite3_stmt**, const char*> all[] = {
        {&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"}, {&rollback_, "ROLLBACK"},
        {&insert_, kInsert},          {&setRun_, kSetRun},  {&player_, kPlayer}};
    for (const auto& [stmt, sql] : all) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void Journal::failed(const std::string& what) {
    if (failing_) return;
    failing_ = true;
    rt::log::error("Journal " + file_.string() + " cannot be written (" + what + "); play goes on");
}

bool Journal::write(const Row& row, const std::string* fullName) {
    if (!db_) return false;
    const std::string at = utcNow();
    auto fail = [&] {
        failed(sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    };
    if (run(begin_) != SQLITE_OK) return fail();
    sqlite3_bind_text(insert_, 1, deviceId_.c_str(), -1, SQLITE_TRANSIENT);
    bindText(insert_, 2, row.documentId);
    sqlite3_bind_int64(insert_, 3, run_ ? run_->id : 0);
    sqlite3_bind_text(insert_, 4, at.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 5, row.kind, -1, SQLITE_STATIC);
    sqlite3_bind_int(insert_, 6, run_ && run_->isFap ? 1 : 0);
    sqlite3_bind_int(insert_, 7, run_ ? run_->lessonIndex : 0);
    bindText(insert_, 8, row.scene);
    bindText(insert_, 9, row.slot);
    if (row.seconds) sqlite3_bind_double(insert_, 10, *row.seconds);
    if (row.wrongAnswers) sqlite3_bind_int(insert_, 11, *row.wrongAnswers);
    if (row.leftWith) sqlite3_bind_text(insert_, 12, row.leftWith, -1, SQLITE_STATIC);
    if (run(insert_) != SQLITE_OK) return fail();
    const long long id = sqlite3_last_insert_rowid(db_);
    if (fullName) {
        sqlite3_bind_int64(setRun_, 1, id);
        if (run(setRun_) != SQLITE_OK) return fail();
        bindText(player_, 1, row.documentId);
        bindText(player_, 2, fullName);
        sqlite3_bind_text(player_, 3, at.c_str(), -1, SQLITE_TRANSIENT);
        if (run(player_) != SQLITE_OK) return fail();
        if (run_) run_->id = id;
    }
    if (run(commit_) != SQLITE_OK) return fail();
    if (failing_) {
        failing_ = false;
        rt::log::info("Journal " + file_.string() + " is written again");
    }
    return true;
}

void Journal::lessonStarted(const std::string& documentId, const std::string& fullName, bool isFap, int lessonIndex) {
    const double now = clock_();
    run_ = Run{0, isFap, lessonIndex, now};
    activityStartedAt_ = now;
    write(Row{&documentId, "lesson_started"}, &fullName);
}

void Journal::activityEntered() { activityStartedAt_ = clock_(); }

void Journal::activityCompleted(const std::string& documentId, const std::string& scene, const std::string& slot,
                                int wrongAnswers) {
    if (!run_) return;  // an activity outside a lesson (the activity browser) is not a lesson's
    Row row{&documentId, "activity_completed", &scene, &slot};
    row.seconds = clock_() - activityStartedAt_;
    row.wrongAnswers = wrongAnswers;
    write(row, nullptr);
}

void Journal::visitLeft(const std::string& documentId, const std::string& scene, LeftWith how, bool leavesLesson) {
    if (!run_) return;
    Row row{&documentId, "visit_left", &scene};
    row.leftWith = how == LeftWith::Back ? "Back" : "Home";
    write(row, nullptr);
    if (leavesLesson) run_.reset();
}

void Journal::lessonFiled(const std::string& documentId) {
    if (!run_) return;
    Row row{&documentId, "lesson_filed"};
    row.seconds = clock_() - run_->startedAt;
    write(row, nullptr);
    run_.reset();
}

bool Journal::read(const fs::path& folder, JournalContents& out, std::string& error) {
    const fs::path file = folder / kFileName;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        error = "no journal in " + folder.string() + " (nothing has been played with this data folder yet)";
        return false;
    }
    if (!fs::is_regular_file(file, ec)) {
        error = file.string() + " is not a file";
        return false;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    struct Closer {
        sqlite3*& db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};
    if (rc != SQLITE_OK) {
        error = file.string() + " cannot be opened: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    int version = 0, code = SQLITE_OK;
    if (!schemaVersion(db, version, code)) {
        error = file.string() + (isDamage(code) ? " is damaged: " : " cannot be read: ") + sqlite3_errmsg(db);
        return false;
    }
    if (version == 0) {
        error = file.string() + " is not a dalawa journal";
        return false;
    }
    if (version > kSchemaVersion) {
        error = file.string() + " was written by a newer dalawa (schema " + std::to_string(version) + ")";
        return false;
    }
    JournalContents contents;
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* s = nullptr;
        int step = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (step == SQLITE_OK)
            while ((step = sqlite3_step(s)) == SQLITE_ROW) row(s);
        sqlite3_finalize(s);
        if (step == SQLITE_DONE) return true;
        error = file.string() + (isDamage(step) ? " is damaged: " : " cannot be read: ") + sqlite3_errmsg(db);
        return false;
    };
    if (!query("SELECT document_id, full_name FROM players ORDER BY document_id",
               [&](sqlite3_stmt* s) { contents.players.push_back({columnText(s, 0), columnText(s, 1)}); }))
        return false;
    const char* events =
        "SELECT id, device_id, document_id, run, at, kind, is_fap, lesson_index, scene, slot, seconds, "
        "wrong_answers, left_with FROM events ORDER BY id";
    if (!query(events, [&](sqlite3_stmt* s) {
            JournalEvent e;
            e.id = sqlite3_column_int64(s, 0);
            e.deviceId = columnText(s, 1);
            e.documentId = columnText(s, 2);
            e.run = sqlite3_column_int64(s, 3);
            e.at = columnText(s, 4);
            e.kind = columnText(s, 5);
            e.isFap = sqlite3_column_int(s, 6) != 0;
            e.lessonIndex = sqlite3_column_int(s, 7);
            e.scene = columnText(s, 8);
            e.slot = columnText(s, 9);
            if (sqlite3_column_type(s, 10) != SQLITE_NULL) e.seconds = sqlite3_column_double(s, 10);
            if (sqlite3_column_type(s, 11) != SQLITE_NULL) e.wrongAnswers = sqlite3_column_int(s, 11);
            e.leftWith = columnText(s, 12);
            contents.events.push_back(std::move(e));
        }))
        return false;
    out = std::move(contents);
    return true;
}

}  // namespace dalawa
