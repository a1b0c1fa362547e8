// `dalawa sync-server`: the school's sync service. Devices POST batches of journal rows to
// /v1/rows with their key ("Authorization: Bearer KEY"); the service checks the key and stores the
// rows in the school's PostgreSQL database (app/ClassDatabase.h), answering 200 only once they are
// committed. GET /v1/health answers "ok" when the database can be reached.
//
//   dalawa sync-server --database URL [--listen HOST:PORT]   migrate the schema, then serve
//   dalawa sync-server enroll --database URL [--label TEXT]  issue a device key and print it
//   dalawa sync-server devices --database URL                the keys issued and their devices
//   dalawa sync-server revoke --database URL DEVICE|LABEL    refuse that device's rows from now on
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dalawa::app {

inline constexpr const char* kDefaultSyncListen = "0.0.0.0:8750";

// Runs the sub-command (arguments after "sync-server"): the exit code, messages on out and err.
int runSyncServer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The rows of a device's batch, checked and rewritten for the database: a JSON array of the
// expected fields only. False with a reason a device's developer can act on.
bool checkBatch(const std::string& body, std::string& deviceId, std::string& playersJson, std::string& rowsJson,
                std::string& error);

}  // namespace dalawa::app
