// The module's side: its entries, handed to the program that loaded it.
#include "app/ClassSyncModule.h"

#include "app/Report.h"
#include "app/SyncServer.h"

extern "C" __attribute__((visibility("default"))) const dalawa::app::ClassSyncEntries* dalawa_class_sync_entries() {
    static const dalawa::app::ClassSyncEntries entries{dalawa::app::kClassSyncBuild, &dalawa::makeHttpSyncTransport,
                                                       &dalawa::app::runSyncServer, &dalawa::app::runClassReport};
    return &entries;
}
