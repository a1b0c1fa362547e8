#include "core/Journal.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <random>
#include <utility>

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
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

// Schema 3: activities skipped because their content could not be played, with the reason. SQLite
// cannot change a CHECK in place, so the table is rebuilt with every row (ids and sent marks kept).
constexpr const char* kSchema3 = R"sql(
CREATE TABLE events_3(
  id INTEGER PRIMARY KEY,
  device_id TEXT NOT NULL,
  document_id TEXT NOT NULL,
  run INTEGER NOT NULL,
  at TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('lesson_started', 'activity_completed', 'activity_skipped', 'visit_left',
                                     'lesson_filed')),
  is_fap INTEGER NOT NULL,
  lesson_index INTEGER NOT NULL,
  scene TEXT NOT NULL DEFAULT '',
  slot TEXT NOT NULL DEFAULT '',
  seconds REAL,
  wrong_answers INTEGER,
  left_with TEXT CHECK (left_with IS NULL OR left_with IN ('Back', 'Home')),
  sent_at TEXT,
  reason TEXT NOT NULL DEFAULT ''
);
INSERT INTO events_3(id, device_id, document_id, run, at, kind, is_fap, lesson_index, scene, slot, seconds,
                     wrong_answers, left_with, sent_at)
  SELECT id, device_id, document_id, run, at, kind, is_fap, lesson_index, scene, slot, seconds, wrong_answers,
         left_with, sent_at FROM events;
DROP TABLE events;
ALTER TABLE events_3 RENAME TO events;
CREATE INDEX events_by_run ON events(device_id, run);
CREATE INDEX events_unsent ON events(id) WHERE sent_at IS NULL;
PRAGMA user_version = 3;
)sql";

constexpr const char* kInsert =
    "INSERT INTO events(device_id, document_id, run, at, kind, is_fap, lesson_index, scene, slot, seconds, "
    "wrong_answers, left_with, reason) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
// A run is named after the id of its own lesson_started row, which exists only once that row is
// inserted. If the insert gets id 41, this sets its run to 41, and the later rows of the lesson
// carry 41 too.
constexpr const char* kSetRun = "UPDATE events SET run = id WHERE id = ?1";
// document_id is the primary key, so a player's second lesson updates the name and time of the
// existing row instead of failing.
constexpr const char* kPlayer =
    "INSERT INTO players(document_id, full_name, updated_at) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(document_id) DO UPDATE SET full_name = excluded.full_name, updated_at = excluded.updated_at";

// The fields have fixed widths, largest unit first, so comparing the texts compares the times. The
// result takes 20 characters and its terminator, within the 32 reserved.
std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// A steady clock does not jump when the device's time is changed. Its values have no calendar
// meaning; only the difference between two of them is used.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Accepts 8 to 64 characters of lower-case hex digits and hyphens. Empty text fails the length
// test, which is how a missing id file leads the constructor to make a new id.
bool validDeviceId(const std::string& s) {
    if (s.size() < 8 || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
    return true;
}

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff gives 11, SQLITE_CORRUPT.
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
            // A row is the successful outcome here, so it is turned into SQLITE_OK and callers
            // have a single success code to test.
            code = SQLITE_OK;
        }
    }
    sqlite3_finalize(s);
    return code == SQLITE_OK;
}

// SQLite answers a sound database with the single row "ok". Otherwise the first row describes a
// problem, and that one is enough for the log.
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

// A null pointer is stored as empty text, not NULL, because the text columns bound this way are
// declared NOT NULL. SQLITE_TRANSIENT makes SQLite take its own copy of the caller's string.
void bindText(sqlite3_stmt* s, int i, const std::string* text) {
    if (text) sqlite3_bind_text(s, i, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_text(s, i, "", 0, SQLITE_STATIC);
}

// A file path as the path of an SQLite URI: every byte but the unreserved ones and '/' escaped.
std::string uriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Runs a prepared statement that returns no rows, and readies it for the next use.
int run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    // Reset alone keeps the old bindings. Without this, the seconds of an activity_completed row
    // would turn up again in a following visit_left row, which binds none.
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::string shortReason(const std::string& reason, std::size_t most) {
    if (reason.size() <= most) return reason;
    std::size_t cut = most > 3 ? most - 3 : 0;
    // Never inside a character: back up over UTF-8 continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
    return reason.substr(0, cut) + "...";
}

JournalEvent journalEventFrom(sqlite3_stmt* s) {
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
    e.reason = columnText(s, 13);
    return e;
}

Journal::Journal(const fs::path& folder, Opening opening)
    : folder_(folder), file_(folder / kFileName), clock_(steadySeconds) {
    // The device id first: rows are worth merging only if they say where they were written.
    std::string idText, why;
    if (fs::exists(folder_ / kDeviceIdFileName) && rt::readFile(folder_ / kDeviceIdFileName, idText, why)) {
        while (!idText.empty() && (idText.back() == '\n' || idText.back() == '\r' || idText.back() == ' '))
            idText.pop_back();
    }
    if (validDeviceId(idText)) {
        deviceId_ = idText;
    } else {
        deviceId_ = rt::Application::newGuid();
        if (!rt::writeFileAtomic(folder_ / kDeviceIdFileName, deviceId_ + "\n", why)) deviceIdProblem_ = why;
    }
    if (opening == Opening::Now) open();
}

void Journal::open() {
    if (wanted_) return;
    wanted_ = true;
    std::string why;
    if (!openDatabase(why)) {
        close();
        failing_ = true;
        rt::log::error("Journal " + file_.string() + " cannot be opened (" + why +
                       "); play goes on and its rows wait until it can be written");
        return;
    }
    if (!deviceIdProblem_.empty())
        rt::log::error("Journal device id cannot be kept in " + (folder_ / kDeviceIdFileName).string() + " (" +
                       deviceIdProblem_ + "); this run's rows carry a new one");
    for (const PlayerData& record : std::exchange(recoverWhenOpen_, {})) recoverFiledLessons(record);
}

Journal::~Journal() {
    if (!wanted_ && !recoverWhenOpen_.empty()) open();
    close();
}

// Statements go first: sqlite3_close refuses a connection that still has some. Finalizing null
// does nothing, so this also works after a partial prepare or a second time from the destructor.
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
        // Only a plain file is opened: a folder, a pipe (which would block the open) or a link in its
        // place is put aside like a damaged journal.
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(file_, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            std::string moveWhy;
            const std::optional<fs::path> aside = rt::moveAside(file_, moveWhy);
            if (!aside) {
                why = "it is not a file and cannot be moved aside: " + moveWhy;
                return false;
            }
            rt::log::error("Journal " + file_.string() + " is not a file: moved it to " + aside->string() +
                           " and started a new one");
        }
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
        if (int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        // Never wait for another process's lock on the main thread: a busy journal is tried again later.
        sqlite3_busy_timeout(db_, 0);
        int version = 0, code = SQLITE_OK;
        std::string damage;
        bool readable = schemaVersion(db_, version, code);
        if (!readable && !isDamage(code)) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        if (readable && version > 0 && !quickCheck(db_, damage)) readable = false;
        else if (!readable) damage = sqlite3_errmsg(db_);
        if (readable && !adoptable(damage)) readable = false;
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
            newer_ = true;  // not ours to write, now or later
            why = "it was written by a newer dalawa (schema " + std::to_string(version) + ")";
            return false;
        }
        // Rows are appended, so a small page cache does: SQLite's default of 2 MB would fill as a
        // long journal is read for the lessons to recover, and stay for the run.
        if (sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        if (version < kSchemaVersion) {
            // Each step from the version found, in one transaction: a journal is never half migrated.
            std::string schema = "BEGIN IMMEDIATE;";
            if (version < 1) schema += kSchema;
            if (version < 2) schema += kSchema2;
            if (version < 3) schema += kSchema3;
            schema += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";COMMIT;";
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

// Ours (our application id), an empty database, or a journal of ours written before the id was
// set (our tables and schema version). Anything else is another program's and must not be written.
bool Journal::adoptable(std::string& why) {
    auto integer = [&](const char* sql, long long& out) {
        sqlite3_stmt* s = nullptr;
        bool ok = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW;
        if (ok) out = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return ok;
    };
    long long appId = 0, version = 0, objects = 0, ourTables = 0;
    if (!integer("PRAGMA application_id", appId) || !integer("PRAGMA user_version", version) ||
        !integer("SELECT count(*) FROM sqlite_master", objects) ||
        !integer("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('events', 'players')",
                 ourTables)) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    if (appId == kApplicationId) return true;
    if (appId == 0 && version == 0 && objects == 0) return true;
    // A newer version's is left alone by the version check that follows, not moved aside.
    if (appId == 0 && version > kSchemaVersion) return true;
    if (appId == 0 && version > 0 && ourTables == 2) {
        // Marked now; a read-only folder leaves it unmarked, which is no harm.
        sqlite3_exec(db_, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str(), nullptr, nullptr,
                     nullptr);
        return true;
    }
    why = "it is another program's database";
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
    rt::log::error("Journal " + file_.string() + " cannot be written (" + what +
                   "); play goes on and its rows wait until it can be written");
}

Journal::Row Journal::row(const std::string& documentId, const char* kind) const {
    Row r;
    r.documentId = documentId;
    r.kind = kind;
    r.at = utcNow();
    if (run_) {
        r.isFap = run_->isFap;
        r.lessonIndex = run_->lessonIndex;
        r.run = run_->id;
    }
    return r;
}

void Journal::queue(Row r) {
    open();  // first, so the recoveries that waited for it come before this row
    if (newer_) return;
    if (pending_.size() >= kMaxPendingRows) {
        if (!dropping_)
            rt::log::error("Journal " + file_.string() + " has not been written for " +
                           std::to_string(kMaxPendingRows) + " rows; the oldest waiting rows are dropped");
        dropping_ = true;
        pending_.pop_front();
    }
    pending_.push_back(std::move(r));
    flush();
}

bool Journal::flush() {
    while (!pending_.empty()) {
        if (!write(pending_.front())) return false;
        pending_.pop_front();
    }
    return true;
}

void Journal::retry() {
    if (!wanted_ || (pending_.empty() && db_) || newer_) return;
    const double now = clock_();
    // The first call starts the wait; a clock set back starts it again.
    if (!lastTry_ || now < *lastTry_) lastTry_ = now;
    if (now - *lastTry_ < kRetrySeconds) return;
    lastTry_ = now;
    if (!db_) {
        std::string why;
        if (!openDatabase(why)) {
            close();
            return;
        }
        rt::log::info("Journal " + file_.string() + " is open again");
        for (const PlayerData& record : std::exchange(recoverWhenOpen_, {})) recoverFiledLessons(record);
    }
    flush();
}

bool Journal::write(Row& r) {
    if (!db_) return false;
    if (std::string why; !rt::mayWrite(file_, why)) {
        lastTry_ = clock_();
        failed(why);
        return false;
    }
    auto fail = [&] {
        lastTry_ = clock_();
        const int code = sqlite3_extended_errcode(db_);
        failed(sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        // A journal damaged while open is put aside when it is opened again.
        if (isDamage(code)) close();
        return false;
    };
    if (run(begin_) != SQLITE_OK) return fail();
    if (r.kind) {
        sqlite3_bind_text(insert_, 1, deviceId_.c_str(), -1, SQLITE_TRANSIENT);
        bindText(insert_, 2, &r.documentId);
        sqlite3_bind_int64(insert_, 3, r.run && !r.startsRun ? *r.run : 0);
        sqlite3_bind_text(insert_, 4, r.at.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert_, 5, r.kind, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert_, 6, r.isFap ? 1 : 0);
        sqlite3_bind_int(insert_, 7, r.lessonIndex);
        bindText(insert_, 8, &r.scene);
        bindText(insert_, 9, &r.slot);
        if (r.seconds) sqlite3_bind_double(insert_, 10, *r.seconds);
        if (r.wrongAnswers) sqlite3_bind_int(insert_, 11, *r.wrongAnswers);
        if (r.leftWith) sqlite3_bind_text(insert_, 12, r.leftWith, -1, SQLITE_STATIC);
        bindText(insert_, 13, &r.reason);
        if (run(insert_) != SQLITE_OK) return fail();
    }
    const long long id = sqlite3_last_insert_rowid(db_);
    if (r.startsRun) {
        sqlite3_bind_int64(setRun_, 1, id);
        if (run(setRun_) != SQLITE_OK) return fail();
    }
    if (r.fullName) {
        bindText(player_, 1, &r.documentId);
        bindText(player_, 2, &*r.fullName);
        sqlite3_bind_text(player_, 3, r.at.c_str(), -1, SQLITE_TRANSIENT);
        if (run(player_) != SQLITE_OK) return fail();
    }
    if (run(commit_) != SQLITE_OK) return fail();
    // The run's later rows, written after this one, carry its id.
    if (r.startsRun && r.run) *r.run = id;
    rt::durableWriteDone();
    if (failing_) {
        failing_ = false;
        dropping_ = false;
        rt::log::info("Journal " + file_.string() + " is written again");
    }
    return true;
}

void Journal::lessonStarted(const std::string& documentId, const std::string& fullName, bool isFap, int lessonIndex) {
    const double now = clock_();
    run_ = Run{std::make_shared<long long>(0), isFap, lessonIndex, now};
    activityStartedAt_ = now;
    Row r = row(documentId, "lesson_started");
    r.fullName = fullName;
    r.startsRun = true;
    queue(std::move(r));
}

void Journal::activityEntered() { activityStartedAt_ = clock_(); }

void Journal::activityCompleted(const std::string& documentId, const std::string& scene, const std::string& slot,
                                int wrongAnswers) {
    if (!run_) return;  // an activity outside a lesson (the activity browser) is not a lesson's
    Row r = row(documentId, "activity_completed");
    r.scene = scene;
    r.slot = slot;
    r.seconds = clock_() - activityStartedAt_;
    r.wrongAnswers = wrongAnswers;
    queue(std::move(r));
}

void Journal::activitySkipped(const std::string& documentId, const std::string& scene, const std::string& slot,
                              const std::string& reason) {
    if (!run_) return;
    Row r = row(documentId, "activity_skipped");
    r.scene = scene;
    r.slot = slot;
    r.reason = shortReason(reason);
    queue(std::move(r));
}

void Journal::visitLeft(const std::string& documentId, const std::string& scene, LeftWith how, bool leavesLesson) {
    if (!run_) return;
    Row r = row(documentId, "visit_left");
    r.scene = scene;
    r.leftWith = how == LeftWith::Back ? "Back" : "Home";
    queue(std::move(r));
    if (leavesLesson) run_.reset();
}

void Journal::lessonFiled(const std::string& documentId) {
    if (!run_) return;
    Row r = row(documentId, "lesson_filed");
    r.seconds = clock_() - run_->startedAt;
    queue(std::move(r));
    run_.reset();
}

void Journal::playerNamed(const std::string& documentId, const std::string& fullName) {
    Row r;
    r.documentId = documentId;
    r.at = utcNow();
    r.fullName = fullName;
    queue(std::move(r));
}

void Journal::recoverFiledLessons(const PlayerData& record) {
    // A record without lessons has nothing to recover (and opens no journal for it).
    if (record.documentId.empty() || (record.fapSesh.empty() && record.cspSesh.empty())) return;
    if (!db_) {
        recoverWhenOpen_.push_back(record);
        return;
    }
    // Which lessons of this player the journal has filed, and the newest run each was started in.
    std::set<std::pair<bool, int>> filed;
    std::map<std::pair<bool, int>, long long> started;
    sqlite3_stmt* s = nullptr;
    const char* sql =
        "SELECT kind, is_fap, lesson_index, max(run) FROM events WHERE document_id = ?1 AND "
        "kind IN ('lesson_filed', 'lesson_started') AND (kind = 'lesson_filed' OR device_id = ?2) "
        "GROUP BY kind, is_fap, lesson_index";
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
        failed(sqlite3_errmsg(db_));
        return;
    }
    bindText(s, 1, &record.documentId);
    bindText(s, 2, &deviceId_);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::pair<bool, int> lesson{sqlite3_column_int(s, 1) != 0, sqlite3_column_int(s, 2)};
        if (columnText(s, 0) == "lesson_filed") filed.insert(lesson);
        else started[lesson] = sqlite3_column_int64(s, 3);
    }
    sqlite3_finalize(s);
    int added = 0;
    for (const auto* track : {&record.fapSesh, &record.cspSesh})
        for (const GameSessions& log : *track) {
            const std::pair<bool, int> lesson{track == &record.fapSesh, log.sessionIndex};
            if (!filed.insert(lesson).second) continue;
            Row r = Row{};
            r.documentId = record.documentId;
            r.kind = "lesson_filed";
            r.at = utcNow();
            r.isFap = lesson.first;
            r.lessonIndex = lesson.second;
            if (auto it = started.find(lesson); it != started.end()) r.run = std::make_shared<long long>(it->second);
            r.slot = JournalEvent::kRecoveredMark;
            queue(std::move(r));
            ++added;
        }
    if (added)
        rt::log::info("Journal " + file_.string() + ": added " + std::to_string(added) + " lesson(s) of " +
                      record.documentId + " that the player record holds, marked as recovered");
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
    // Reading must leave the folder as it was: a read-only connection to a journal in WAL mode
    // makes its "-wal" and "-shm" files when they are missing. Missing, they hold nothing (a
    // writer's last close folds them into the file), so the file alone is read, with no side files
    // and no locks, which also works in a folder that cannot be written.
    fs::path wal = file;
    wal += "-wal";
    const bool sideFiles = fs::exists(fs::symlink_status(wal, ec));
    const std::string uri = "file:" + uriPath(fs::absolute(file, ec).string()) + (sideFiles ? "" : "?immutable=1");
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI, nullptr);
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
    std::string columns = kJournalEventColumns;
    // A journal not yet migrated (only ever read so far) has no reasons.
    if (version < 3) columns.replace(columns.rfind("reason"), std::string::npos, "'' AS reason");
    const std::string events = "SELECT " + columns + " FROM events ORDER BY id";
    if (!query(events.c_str(), [&](sqlite3_stmt* s) {
            contents.events.push_back(journalEventFrom(s));
        }))
        return false;
    out = std::move(contents);
    return true;
}

}  // namespace dalawa
