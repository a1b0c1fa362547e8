#include "app/DeviceSync.h"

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
    if (typedKey.size() < 16) {
        err << "dalawa enroll: that is not a device key (the teacher's `dalawa sync-server enroll` prints one)\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::optional<rt::FolderLock> lock;
    std::string lockError;
    if (rt::FolderLock::acquire(folder, lock, lockError) == rt::FolderLock::Result::HeldByOther) {
        err << "dalawa enroll: another copy of dalawa is using the data folder " << folder.string()
            << "; enroll from its grown-ups' corner or close it first\n";
        return kExitFolderInUse;
    }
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
    if (hello.outcome == SyncReply::Outcome::Refused) {
        err << "dalawa enroll: " << printableText(hello.error) << "\n";
        return 1;
    }
    SyncClient client(folder, settings, std::move(transport));
    const SyncClient::Status status = client.sendPending();
    if (status.refused) {
        err << "dalawa enroll: " << printableText(status.lastError) << "\n";
        return 1;
    }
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

std::unique_ptr<SyncClient> startSync(const std::filesystem::path& dataDir, const std::string& overrideAddress) {
    std::string error;
    std::optional<SyncSettings> settings = loadSyncSettings(dataDir, error);
    if (!error.empty()) {
        rt::log::error("Sync settings " + error);
        return nullptr;
    }
    if (!settings) {
        if (!overrideAddress.empty())
            rt::log::error("Sync: this device has no key yet; enroll it (dalawa enroll ADDRESS KEY) to send");
        return nullptr;
    }
    if (!overrideAddress.empty()) settings->address = overrideAddress;
    std::unique_ptr<SyncTransport> transport = makeHttpSyncTransport(*settings, error);
    if (!transport) {
        rt::log::error("Sync: " + error + "; the journal stays on this device");
        return nullptr;
    }
    rt::log::info("Sync: sending the journal to " + settings->address);
    auto client = std::make_unique<SyncClient>(dataDir, *settings, std::move(transport));
    client->start();
    return client;
}

}  // namespace dalawa::app
