// This device's side of the class sync: `dalawa enroll ADDRESS KEY` and the client a run starts.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/SyncClient.h"

namespace dalawa::app {

// Enrolls the data folder's device with the school's sync service: keeps the address and key in
// the folder and sends what the journal holds. 0 when they are kept (the rows wait when the
// service cannot be reached now); 1 when the service refused the key (nothing is kept) or the
// folder cannot be written; 3 when another copy of dalawa uses the folder.
int runEnroll(const std::string& dataDir, const std::string& address, const std::string& key, std::ostream& out,
              std::ostream& err);

// The client of a run: the enrolled settings, with the address replaced by overrideAddress when it
// is given. Null (with the reason logged) when nothing is set up, so nothing is sent.
std::unique_ptr<SyncClient> startSync(const std::filesystem::path& dataDir, const std::string& overrideAddress);

}  // namespace dalawa::app
