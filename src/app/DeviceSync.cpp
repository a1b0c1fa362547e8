/*
 * Enrolls a device with the school's service and keeps its journal going out during a run.
 * runEnroll works in a fixed order: check the input, lock the folder, ask the service, send the
 * rows and save the settings last. RunSync loads those settings and starts a SyncClient with its
 * own thread or, in the browser, a SyncPump; its other methods forward to whichever exists, and do
 * nothing while both pointers are null.
 */
#include "app/DeviceSync.h"

#include <chrono>
#include <optional>
#include <ostream>

#include "app/Program.h"
#include "core/Journal.h"
#include "core/JournalReport.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/Log.h"

namespace dalawa::app {

int runEnroll(const std::string& dataDir, const std::string& address, const std::string& key, std::ostream& out,
              std::ostream& err) {
    const std::filesystem::path folder = rt::dataDirectory(dataDir);
    std::string error;
    const std::optional<std::string> normal = normalizeSyncAddress(address, error);
    if (!normal) {
        err << "dalawa enroll: " << printableText(error) << "\n";
        return 1;
    }
    const std::string typedKey = normalizeSyncKey(key);
    // Measured on the normalized key, the form that is sent and saved, and before anything in the
    // data folder is touched.
    if (typedKey.size() < 16) {
        err << "dalawa enroll: that is not a device key (the teacher's `dalawa sync-server enroll` prints one)\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Declared at function level so that a lock taken here lasts through reading the journal,
    // sending and saving.
    std::optional<rt::FolderLock> lock;
    std::string lockError;
    if (rt::FolderLock::acquire(folder, lock, lockError) == rt::FolderLock::Result::HeldByOther) {
        err << "dalawa enroll: another copy of dalawa is using the data folder " << folder.string()
            << "; enroll from its grown-ups' corner or close it first\n";
        return kExitFolderInUse;
    }
    // The block ends the Journal object before the SyncClient below works on the same folder; only
    // the id is carried out.
    std::string deviceId;
    {
        const Journal journal(folder);  // the device id, and the journal in the form the client reads
        deviceId = journal.deviceId();
    }
    const SyncSettings settings{*normal, typedKey, deviceId};
    std::unique_ptr<SyncTransport> transport = makeHttpSyncTransport(settings, error);
    if (!transport) {
        err << "dalawa enroll: " << printableText(error) << "\n";
        return 1;
    }
    // An empty batch first: the service checks the key (and binds it to this device) even when
    // there is nothing to send yet, so a mistyped key is never kept.
    const SyncReply hello = transport->send(syncBatchJson(deviceId, {}));
    // Only a refusal ends the enrolment here. When the service cannot be reached, the work goes
    // on: the settings are saved and the rows wait.
    if (hello.outcome == SyncReply::Outcome::Refused) {
        err << "dalawa enroll: " << printableText(hello.error) << "\n";
        return 1;
    }
    SyncClient client(folder, settings, std::move(transport));
    // Sends within this call, as start() is not used, so the status is final when it returns. The
    // refusal is tested again because the first batch may not have got an answer.
    const SyncClient::Status status = client.sendPending();
    if (status.refused) {
        err << "dalawa enroll: " << printableText(status.lastError) << "\n";
        return 1;
    }
    // Comes after both refusal checks, so a refused key never reaches the folder and settings from
    // an earlier enrolment stay as they were.
    if (!saveSyncSettings(folder, settings, error)) {
        err << "dalawa enroll: " << printableText(error) << "\n";
        return 1;
    }
    out << "This device (" << deviceId << ") sends its journal to " << *normal << "\n";
    if (status.lastError.empty()) out << "Sent " << status.sent << " rows; nothing is waiting\n";
    else
        out << "Sent " << status.sent << " rows; " << status.waiting << " wait to be sent ("
            << printableText(status.lastError) << ")\n";
    return 0;
}

RunSync::RunSync(const std::filesystem::path& dataDir, const std::string& overrideAddress) : dataDir_(dataDir) {
    std::string error;
    std::optional<SyncSettings> settings = loadSyncSettings(dataDir, error);
    // Tested before the missing settings: an error means they could not be read, while no settings
    // and no error means the device is not enrolled. That second case is logged only if an address
    // was asked for.
    if (!error.empty()) {
        rt::log::error("Sync settings " + error);
        return;
    }
    if (!settings) {
        if (!overrideAddress.empty())
            rt::log::error("Sync: this device has no key yet; enroll it (dalawa enroll ADDRESS KEY) to send");
        return;
    }
    // Changes this run's copy only; the key and device id still come from the folder, and nothing
    // is written back.
    if (!overrideAddress.empty()) settings->address = overrideAddress;
    begin(*settings);
}

RunSync::~RunSync() = default;  // the client's thread stops; a send under way ends, its rows kept

// Serves both the start of a run and a later change of settings. If no transport can be made, it
// returns before touching a client or pump that already exists.
void RunSync::begin(const SyncSettings& settings) {
    std::string error;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<PolledSyncTransport> transport = makeFetchSyncTransport(settings, error);
#else
    std::unique_ptr<SyncTransport> transport = makeHttpSyncTransport(settings, error);
#endif
    if (!transport) {
        rt::log::error("Sync: " + error + "; the journal stays on this device");
        return;
    }
    rt::log::info("Sync: sending the journal to " + settings.address);
#ifdef __EMSCRIPTEN__
    if (pump_) pump_->replace(settings, std::move(transport));
    else pump_ = std::make_unique<SyncPump>(dataDir_, settings, std::move(transport));
#else
    // An existing client gets the new settings and transport in place, so its thread is started
    // only once.
    if (client_) {
        client_->replace(settings, std::move(transport));
    } else {
        client_ = std::make_unique<SyncClient>(dataDir_, settings, std::move(transport));
        client_->start();
    }
#endif
}

void RunSync::frame() {
    if (!pump_) return;
    using namespace std::chrono;
    // Seconds on the steady clock, so a change of the system time cannot make them jump. Their
    // starting point is arbitrary: only differences between frames mean anything.
    pump_->frame(duration<double>(steady_clock::now().time_since_epoch()).count());
}

// May be called with nothing set up, as runProgram's scene listener does without asking sending()
// first.
void RunSync::nudge() {
    if (client_) client_->nudge();
    if (pump_) pump_->nudge();
}

// Also works for a run that began without settings: begin() then makes the first client or pump.
void RunSync::settingsChanged(const SyncSettings& settings) { begin(settings); }

std::optional<SyncClient::Status> RunSync::status() const {
    if (client_) return client_->status();
    if (pump_) return pump_->status();
    return std::nullopt;
}

}  // namespace dalawa::app
