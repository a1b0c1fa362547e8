// The school's database (PostgreSQL): the journal rows every enrolled device sent, the players'
// names, and the devices' keys. Used by `dalawa sync-server` (which stores what devices send) and
// `dalawa report --database` (which reads the class).
//
// A row is keyed by (device id, player's document id, the row's id on that device), so a row sent
// twice is stored once. Every query is parameterised; keys are kept only as their SHA-256 hash.
// One ClassDatabase is one connection: use one per thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Journal.h"

struct pg_conn;

namespace dalawa::app {

class ClassDatabase {
public:
    static constexpr int kSchemaVersion = 2;

    ClassDatabase() = default;
    ~ClassDatabase();
    ClassDatabase(const ClassDatabase&) = delete;
    ClassDatabase& operator=(const ClassDatabase&) = delete;

    // Connects to url (a libpq connection string or URI). False with a reason.
    bool connect(const std::string& url, std::string& error);
    // Where the connection leads, without its password: "dbname on host:port".
    std::string where() const;

    // Brings the schema to kSchemaVersion (or the older version upTo, as an older release left
    // it), one recorded step at a time; running it again changes nothing, and two servers starting
    // at once take turns. False with a reason (the database is of a newer dalawa, or a step failed
    // and was rolled back).
    bool migrate(std::string& error, int upTo = kSchemaVersion);

    // A new device key, recorded by its hash with label; the key itself is returned once.
    std::optional<std::string> issueKey(const std::string& label, std::string& error);
    // Revokes the keys of a device (by its id) or the key with that label. The number revoked.
    int revoke(const std::string& deviceOrLabel, std::string& error);

    struct DeviceKey {
        std::string label, deviceId, issuedAt, enrolledAt, revokedAt;
    };
    bool devices(std::vector<DeviceKey>& out, std::string& error);

    enum class StoreOutcome { Stored, UnknownKey, Revoked, OtherDevice, BadRows, Failed };
    struct StoreResult {
        StoreOutcome outcome = StoreOutcome::Failed;
        long long stored = 0;  // rows new to the database (a row sent again is not counted)
        std::string error;
    };
    // In one transaction: checks key (binding it to deviceId on its first use), then stores the
    // players' names and the rows ([{id, document_id, run, at, kind, is_fap, lesson_index, scene,
    // slot, seconds, wrong_answers, left_with, reason}] as JSON, already checked by the caller).
    StoreResult store(const std::string& key, const std::string& deviceId, const std::string& playersJson,
                      const std::string& rowsJson);

    // The whole class as one journal: every device's rows, by device and row id.
    bool read(JournalContents& out, std::string& error);

    // True when the connection is usable, reconnecting once if it was lost (the database restarted).
    bool ensureConnected();
    // True when the last query found the connection gone.
    bool lost() const;

private:
    pg_conn* conn_ = nullptr;
};

}  // namespace dalawa::app
