// This device's side of the class sync: `dalawa enroll ADDRESS KEY` and the client a run starts.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "core/SyncClient.h"

namespace dalawa::app {

// Enrolls the data folder's device with the school's sync service: keeps the address and key in
// the folder and sends what the journal holds. 0 when they are kept (the rows wait when the
// service cannot be reached now); 1 when the service refused the key (nothing is kept) or the
// folder cannot be written; 3 when another copy of dalawa uses the folder.
int runEnroll(const std::string& dataDir, const std::string& address, const std::string& key, std::ostream& out,
              std::ostream& err);

// The class sync of a run: the client's own thread, or in the browser, which has no threads, the
// pump that the frames drive. It sends the enrolled settings' way, with the address replaced by
// overrideAddress when one is given; nothing is sent while nothing is set up (the reason logged).
class RunSync {
public:
    RunSync(const std::filesystem::path& dataDir, const std::string& overrideAddress);
    ~RunSync();
    RunSync(const RunSync&) = delete;
    RunSync& operator=(const RunSync&) = delete;

    // The pump's share of a frame (nothing where a thread sends); never waits on the network.
    void frame();
    // Something was written to the journal worth sending soon (a scene was left).
    void nudge();
    // A grown-up set the school's address and key: sent that way from now on.
    void settingsChanged(const SyncSettings& settings);
    bool sending() const { return client_ || pump_; }
    // What the client has done so far; nullopt when nothing sends.
    std::optional<SyncClient::Status> status() const;

private:
    void begin(const SyncSettings& settings);

    std::filesystem::path dataDir_;
    std::unique_ptr<SyncClient> client_;
    std::unique_ptr<SyncPump> pump_;
};

}  // namespace dalawa::app
