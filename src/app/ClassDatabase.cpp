/*
 * Keeps the class's players and their lesson events in a PostgreSQL database over one libpq
 * connection. The tables must exist before keys, players or events can be handled, so connect
 * comes first and migrate next. issueKey records only a key's hash, and the first device that
 * calls store with that key becomes its owner. store takes players and events as JSON and lets the
 * server unpack them, while read brings the collected rows back as one JournalContents. Work that
 * spans several statements runs in a transaction that is rolled back at the first failed step.
 */
#include "app/ClassDatabase.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>

#include "core/SyncClient.h"

namespace dalawa::app {

namespace {

// Each step of the schema, applied once, in order; a step is never edited once released.
const std::array<const char*, ClassDatabase::kSchemaVersion> kMigrations = {R"sql(
CREATE TABLE device_keys(
  key_hash bytea PRIMARY KEY,
  label text NOT NULL DEFAULT '',
  issued_at timestamptz NOT NULL DEFAULT now(),
  device_id text,
  enrolled_at timestamptz,
  revoked_at timestamptz
);
CREATE INDEX device_keys_by_device ON device_keys(device_id);
CREATE TABLE players(
  document_id text PRIMARY KEY,
  full_name text NOT NULL,
  device_id text NOT NULL,
  updated_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE events(
  device_id text NOT NULL,
  document_id text NOT NULL,
  id bigint NOT NULL,
  run bigint NOT NULL,
  at text NOT NULL,
  kind text NOT NULL CHECK (kind IN ('lesson_started', 'activity_completed', 'visit_left', 'lesson_filed')),
  is_fap boolean NOT NULL,
  lesson_index integer NOT NULL,
  scene text NOT NULL DEFAULT '',
  slot text NOT NULL DEFAULT '',
  seconds double precision,
  wrong_answers integer,
  left_with text CHECK (left_with IS NULL OR left_with IN ('Back', 'Home')),
  received_at timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (device_id, document_id, id)
);
)sql", R"sql(
ALTER TABLE events DROP CONSTRAINT events_kind_check;
ALTER TABLE events ADD CONSTRAINT events_kind_check
  CHECK (kind IN ('lesson_started', 'activity_completed', 'activity_skipped', 'visit_left', 'lesson_filed'));
ALTER TABLE events ADD COLUMN reason text NOT NULL DEFAULT '';
)sql"};

// Any number; it names the lock that lets one migration run at a time.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(4721028)";

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Parameters travel as text apart from the SQL, and a null pointer becomes SQL NULL. No types are
// given, so the server infers them, which is why some statements cast, as in $1::integer or
// $2::json. PQexecParams accepts a single statement per call.
Result exec(pg_conn* c, const char* sql, std::initializer_list<const std::string*> params = {}) {
    std::vector<const char*> values;
    for (const std::string* p : params) values.push_back(p ? p->c_str() : nullptr);
    return Result(PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
}

// libpq can return no result at all, for instance when out of memory; that counts as a failure
// too.
bool ok(const Result& r) {
    const ExecStatusType s = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// With no result, or one without text, the connection's last error is used. The next command on
// the connection replaces that error, so this must be called before a ROLLBACK.
std::string message(pg_conn* c, const Result& r) {
    std::string m = r ? PQresultErrorMessage(r.get()) : PQerrorMessage(c);
    if (m.empty()) m = PQerrorMessage(c);
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m;
}

// Empty when the server sent no code, as with a dropped connection; store then reports Failed
// rather than BadRows.
std::string sqlState(const Result& r) {
    const char* s = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
    return s ? s : "";
}

// NULL and an empty string come out alike here. Where the difference matters, as for seconds in
// read, the caller tests PQgetisnull itself.
std::string value(const Result& r, int row, int col) {
    return PQgetisnull(r.get(), row, col) ? std::string() : std::string(PQgetvalue(r.get(), row, col));
}

// The hash of a key, computed by the server so the key never leaves the query's parameters.
constexpr const char* kKeyHash = "sha256(convert_to($1, 'UTF8'))";

}  // namespace

ClassDatabase::~ClassDatabase() {
    if (conn_) PQfinish(conn_);
}

// Replaces any earlier connection. After a failure conn_ is kept, since it holds the error text
// and lets ensureConnected try again with the same parameters.
bool ClassDatabase::connect(const std::string& url, std::string& error) {
    if (conn_) PQfinish(conn_);
    conn_ = PQconnectdb(url.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        error = "cannot connect to the database: " + message(conn_, nullptr);
        return false;
    }
    // Silences notices, such as the one CREATE TABLE IF NOT EXISTS gives when the table is already
    // there.
    exec(conn_, "SET client_min_messages = warning");
    return true;
}

// PQstatus reports what libpq last noticed and doesn't ask the server, so a dropped connection
// usually shows up here only after a statement has failed on it.
bool ClassDatabase::ensureConnected() {
    if (!conn_) return false;
    if (PQstatus(conn_) == CONNECTION_OK) return true;
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) return false;
    // PQreset opens a new session, which has lost the setting made in connect.
    exec(conn_, "SET client_min_messages = warning");
    return true;
}

bool ClassDatabase::lost() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }

// Gives the database, host and port but leaves out the user and password the connection may carry.
std::string ClassDatabase::where() const {
    if (!conn_) return "no database";
    const char* host = PQhost(conn_);
    const char* port = PQport(conn_);
    const char* db = PQdb(conn_);
    return std::string(db ? db : "?") + " on " + (host ? host : "?") + ":" + (port ? port : "?");
}

// Brings the schema up to upTo, or to kSchemaVersion if that is lower. PostgreSQL can roll back
// table changes, so all the pending steps take effect together or not at all. A database already
// at upTo passes unchanged.
bool ClassDatabase::migrate(std::string& error, int upTo) {
    auto fail = [&](const Result& r) {
        error = "migrating the database failed: " + message(conn_, r);
        exec(conn_, "ROLLBACK");
        return false;
    };
    Result r = exec(conn_, "BEGIN");
    if (!ok(r)) return fail(r);
    // Taken before the version is read: a second migrator waits here, then sees the version the
    // first one committed and doesn't repeat its steps. The lock ends with the transaction.
    if (r = exec(conn_, kMigrationLock); !ok(r)) return fail(r);
    r = exec(conn_,
             "CREATE TABLE IF NOT EXISTS dalawa_schema(version integer PRIMARY KEY, applied_at timestamptz NOT "
             "NULL DEFAULT now())");
    if (!ok(r)) return fail(r);
    // A new table has no rows, so coalesce turns the missing maximum into 0 and every step is
    // still to run.
    r = exec(conn_, "SELECT coalesce(max(version), 0) FROM dalawa_schema");
    if (!ok(r)) return fail(r);
    const int current = std::stoi(value(r, 0, 0));
    if (current > kSchemaVersion) {
        error = "the database was set up by a newer dalawa (schema " + std::to_string(current) +
                "); use that version of dalawa with it";
        exec(conn_, "ROLLBACK");
        return false;
    }
    // Version v is made by kMigrations[v - 1]. With current at 1 and upTo at 2, only
    // kMigrations[1] runs.
    for (int v = current + 1; v <= std::min(upTo, kSchemaVersion); ++v) {
        // PQexec stops at the first statement that fails and returns its error, otherwise the last
        // statement's result, so one check covers the whole step.
        PGresult* steps = PQexec(conn_, kMigrations[static_cast<std::size_t>(v - 1)]);  // several statements
        r = Result(steps);
        if (!ok(r)) return fail(r);
        const std::string version = std::to_string(v);
        if (r = exec(conn_, "INSERT INTO dalawa_schema(version) VALUES($1::integer)", {&version}); !ok(r)) return fail(r);
    }
    if (r = exec(conn_, "COMMIT"); !ok(r)) return fail(r);
    return true;
}

// The returned key is the only readable copy, because the table gets just its hash and label.
std::optional<std::string> ClassDatabase::issueKey(const std::string& label, std::string& error) {
    // 20 characters of an alphabet without look-alikes (no I, L, O, U): 100 bits, easy to type.
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::random_device random;
    std::string key;
    for (int i = 0; i < 20; ++i) {
        // Puts a dash before characters 4, 8, 12 and 16, giving five groups of four.
        if (i > 0 && i % 4 == 0) key += '-';
        key += kAlphabet[random() % 32];
    }
    // store normalizes what it is given in the same way before hashing. Both must keep using the
    // same form, or issued keys would no longer be found.
    const std::string normal = normalizeSyncKey(key);
    Result r = exec(conn_, (std::string("INSERT INTO device_keys(key_hash, label) VALUES(") + kKeyHash + ", $2)").c_str(),
                    {&normal, &label});
    if (!ok(r)) {
        error = "cannot record the key: " + message(conn_, r);
        return std::nullopt;
    }
    return key;
}

// Returns how many keys were revoked: 0 if nothing matched, -1 on an error. A label shared by
// several keys revokes them all, and keys revoked earlier keep their first time and aren't
// counted.
int ClassDatabase::revoke(const std::string& deviceOrLabel, std::string& error) {
    Result r = exec(conn_,
                    "UPDATE device_keys SET revoked_at = now() WHERE revoked_at IS NULL AND (device_id = $1 OR "
                    "label = $1)",
                    {&deviceOrLabel});
    if (!ok(r)) {
        error = "cannot revoke: " + message(conn_, r);
        return -1;
    }
    return std::atoi(PQcmdTuples(r.get()));
}

// An empty device or enrolment time means the key hasn't been used yet, and an empty last field
// that it isn't revoked. out is left alone on failure.
bool ClassDatabase::devices(std::vector<DeviceKey>& out, std::string& error) {
    Result r = exec(conn_,
                    "SELECT label, coalesce(device_id, ''), to_char(issued_at, 'YYYY-MM-DD HH24:MI'), "
                    "coalesce(to_char(enrolled_at, 'YYYY-MM-DD HH24:MI'), ''), "
                    "coalesce(to_char(revoked_at, 'YYYY-MM-DD HH24:MI'), '') FROM device_keys ORDER BY issued_at");
    if (!ok(r)) {
        error = message(conn_, r);
        return false;
    }
    out.clear();
    for (int i = 0; i < PQntuples(r.get()); ++i)
        out.push_back({value(r, i, 0), value(r, i, 1), value(r, i, 2), value(r, i, 3), value(r, i, 4)});
    return true;
}

// Checks the key, then stores players and events in one transaction, so a refused batch leaves
// nothing behind, not even a new binding of the key. Sending a batch again is harmless: events
// already there are skipped.
ClassDatabase::StoreResult ClassDatabase::store(const std::string& key, const std::string& deviceId,
                                                const std::string& playersJson, const std::string& rowsJson) {
    StoreResult result;
    auto fail = [&](const Result& r, StoreOutcome outcome) {
        result.outcome = outcome;
        // Refusals decided here pass no result and set result.error beforehand; database failures
        // pass theirs and take its message.
        result.error = r ? message(conn_, r) : result.error;
        exec(conn_, "ROLLBACK");
        return result;
    };
    const std::string normal = normalizeSyncKey(key);
    Result r = exec(conn_, "BEGIN");
    if (!ok(r)) return fail(r, StoreOutcome::Failed);
    // FOR UPDATE holds the key's row until the transaction ends. If two devices present a new key
    // at once, the second waits, then finds it bound to the first and gets OtherDevice.
    r = exec(conn_,
             (std::string("SELECT coalesce(device_id, ''), revoked_at IS NOT NULL FROM device_keys WHERE key_hash = ") +
              kKeyHash + " FOR UPDATE")
                 .c_str(),
             {&normal});
    if (!ok(r)) return fail(r, StoreOutcome::Failed);
    if (PQntuples(r.get()) == 0) {
        result.error = "unknown key";
        return fail(nullptr, StoreOutcome::UnknownKey);
    }
    const std::string boundTo = value(r, 0, 0);
    if (value(r, 0, 1) == "t") {
        result.error = "this device's key was revoked";
        return fail(nullptr, StoreOutcome::Revoked);
    }
    // A key without a device is claimed by the first one to use it.
    if (boundTo.empty()) {
        r = exec(conn_,
                 (std::string("UPDATE device_keys SET device_id = $2, enrolled_at = now() WHERE key_hash = ") + kKeyHash)
                     .c_str(),
                 {&normal, &deviceId});
        if (!ok(r)) return fail(r, StoreOutcome::Failed);
    } else if (boundTo != deviceId) {
        result.error = "this key belongs to another device";
        return fail(nullptr, StoreOutcome::OtherDevice);
    }
    // The newest name and device win for a known document_id. A batch may list each document_id
    // once, as PostgreSQL refuses to update a row twice in one such statement.
    r = exec(conn_,
             "INSERT INTO players(document_id, full_name, device_id) SELECT p.document_id, p.full_name, $1 "
             "FROM json_to_recordset($2::json) AS p(document_id text, full_name text) "
             "ON CONFLICT (document_id) DO UPDATE SET full_name = excluded.full_name, device_id = excluded.device_id, "
             "updated_at = now()",
             {&deviceId, &playersJson});
    // SQLSTATE classes 22 (bad data) and 23 (broken constraint) mean the rows themselves are at
    // fault, so sending them again can't help. Anything else, such as a lost connection, is
    // Failed.
    if (!ok(r)) return fail(r, sqlState(r).rfind("22", 0) == 0 || sqlState(r).rfind("23", 0) == 0 ? StoreOutcome::BadRows
                                                                                                  : StoreOutcome::Failed);
    // An event is known by device_id, document_id and id, and a repeat is skipped. The device
    // comes from the checked deviceId, not from the JSON. Fields absent from the JSON arrive as
    // NULL, hence coalesce for the columns that forbid it.
    r = exec(conn_,
             "INSERT INTO events(device_id, document_id, id, run, at, kind, is_fap, lesson_index, scene, slot, "
             "seconds, wrong_answers, left_with, reason) "
             "SELECT $1, r.document_id, r.id, r.run, r.at, r.kind, r.is_fap, r.lesson_index, coalesce(r.scene, ''), "
             "coalesce(r.slot, ''), r.seconds, r.wrong_answers, r.left_with, coalesce(r.reason, '') "
             "FROM json_to_recordset($2::json) AS r(id bigint, document_id text, run bigint, at text, kind text, "
             "is_fap boolean, lesson_index integer, scene text, slot text, seconds double precision, "
             "wrong_answers integer, left_with text, reason text) "
             "ON CONFLICT DO NOTHING",
             {&deviceId, &rowsJson});
    if (!ok(r)) {
        const std::string state = sqlState(r);
        // A kind outside the table's CHECK list gives 23514, for example, and so BadRows.
        return fail(r, state.rfind("22", 0) == 0 || state.rfind("23", 0) == 0 ? StoreOutcome::BadRows
                                                                              : StoreOutcome::Failed);
    }
    // Counts only new events: 10 sent with 4 already there gives 6. Must be read before r is
    // reused for COMMIT.
    result.stored = std::atoll(PQcmdTuples(r.get()));
    if (r = exec(conn_, "COMMIT"); !ok(r)) return fail(r, StoreOutcome::Failed);
    result.outcome = StoreOutcome::Stored;
    return result;
}

bool ClassDatabase::read(JournalContents& out, std::string& error) {
    // One snapshot for both queries, so the names match the rows.
    Result r = exec(conn_, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    auto fail = [&](const Result& failed) {
        error = "cannot read the class: " + message(conn_, failed);
        exec(conn_, "ROLLBACK");
        return false;
    };
    if (!ok(r)) return fail(r);
    // Filled separately and moved to out at the end, so a failed read leaves out as it was.
    JournalContents contents;
    r = exec(conn_, "SELECT document_id, full_name FROM players ORDER BY document_id");
    if (!ok(r)) return fail(r);
    for (int i = 0; i < PQntuples(r.get()); ++i) contents.players.push_back({value(r, i, 0), value(r, i, 1)});
    r = exec(conn_,
             "SELECT id, device_id, document_id, run, at, kind, is_fap, lesson_index, scene, slot, seconds, "
             "wrong_answers, left_with, reason FROM events ORDER BY device_id, id");
    if (!ok(r)) return fail(r);
    const int n = PQntuples(r.get());
    contents.events.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        JournalEvent e;
        e.id = std::atoll(PQgetvalue(r.get(), i, 0));
        e.deviceId = value(r, i, 1);
        e.documentId = value(r, i, 2);
        e.run = std::atoll(PQgetvalue(r.get(), i, 3));
        e.at = value(r, i, 4);
        e.kind = value(r, i, 5);
        e.isFap = value(r, i, 6) == "t";
        e.lessonIndex = std::atoi(PQgetvalue(r.get(), i, 7));
        e.scene = value(r, i, 8);
        e.slot = value(r, i, 9);
        // seconds and wrong_answers may be NULL; the field then keeps its initial state instead of
        // a misleading 0.
        if (!PQgetisnull(r.get(), i, 10)) e.seconds = std::strtod(PQgetvalue(r.get(), i, 10), nullptr);
        if (!PQgetisnull(r.get(), i, 11)) e.wrongAnswers = std::atoi(PQgetvalue(r.get(), i, 11));
        e.leftWith = value(r, i, 12);
        e.reason = value(r, i, 13);
        contents.events.push_back(std::move(e));
    }
    // The result can be ignored: nothing was written, and the rows are already in memory.
    exec(conn_, "COMMIT");
    out = std::move(contents);
    return true;
}

}  // namespace dalawa::app
