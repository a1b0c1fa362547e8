// The class sync (the sync client's HTTP transport, `dalawa sync-server`, `dalawa report
// --database`) as a module of the program: it needs libpq, cpp-httplib and a score of libraries
// under them, which a start that never syncs should not load. The program finds the module beside
// itself (or installed in lib/dalawa), loads it the first time one of these is called
// (ClassSyncLoader.cpp), and forwards to the entries below; the tests link the same code in.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/JournalReport.h"
#include "app/Version.h"
#include "core/SyncClient.h"

namespace dalawa::app {

struct ClassSyncEntries {
    // A module of another version of the program is refused: the types it shares must be the same.
    const char* build = nullptr;
    std::unique_ptr<SyncTransport> (*makeHttpSyncTransport)(const SyncSettings&, std::string&) = nullptr;
    int (*runSyncServer)(const std::vector<std::string>&, std::ostream&, std::ostream&) = nullptr;
    int (*runClassReport)(const std::string&, ReportFormat, std::ostream&, std::ostream&) = nullptr;
};

// The one symbol the program looks up in the module.
inline constexpr const char* kClassSyncEntriesSymbol = "dalawa_class_sync_entries";

// What both sides compare.
inline constexpr const char* kClassSyncBuild = "dalawa " DALAWA_VERSION " class sync 1";

}  // namespace dalawa::app
