// Sending the journal to the school's sync service, so a teacher reads one report for the class.
//
//   SyncSettings     the school's address and this device's key, kept in the data folder
//   SyncTransport    what carries one batch to the service (HTTP, or compiled out)
//   JournalOutbox    the journal's rows not yet stored by the service, and their sent marks
//   SyncClient       sends what is left, batch by batch, on a thread of its own
//
// Nothing here runs on the frame: the client reads the journal through its own connection on its
// own thread, and a row is marked sent only after the service answered that it stored it, so a
// lost answer sends the row again (the service stores it once). Nothing is sent until an address
// and a key are set. The client never logs (the log belongs to the main thread); it keeps a status
// that the grown-ups' corner shows.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Journal.h"

struct sqlite3;

namespace dalawa {

struct SyncSettings {
    static constexpr const char* kFileName = "sync.json";
    std::string address;   // "http://HOST:PORT" of the school's sync service
    std::string key;       // the key the teacher's server issued for this device
    std::string deviceId;  // the journal's device id when the key was entered; the service binds the key to it

    bool complete() const { return !address.empty() && !key.empty() && !deviceId.empty(); }
};

// Reads folder/sync.json; nullopt when there is none. A damaged one is an error with a reason.
std::optional<SyncSettings> loadSyncSettings(const std::filesystem::path& folder, std::string& error);
// Writes folder/sync.json atomically, readable by this user only (it holds the device's key).
bool saveSyncSettings(const std::filesystem::path& folder, const SyncSettings& settings, std::string& error);
// An address the client can use: "http://" then a host and an optional port, and no path. The
// text a grown-up typed, with a missing "http://" added, or nullopt with a reason. The browser
// build takes "https://" too (a service behind a TLS proxy, for a page served over https).
std::optional<std::string> normalizeSyncAddress(const std::string& typed, std::string& error);

// The normal form of a typed device key: upper case, without spaces or dashes.
std::string normalizeSyncKey(const std::string& typed);

// Where new settings go once a grown-up saved them: the program's running client follows. The
// program sets the listener; without one the settings take effect at the next start.
void setSyncSettingsListener(std::function<void(const SyncSettings&)> listener);
void syncSettingsChanged(const SyncSettings& settings);

// One batch's fate at the service.
struct SyncReply {
    enum class Outcome { Stored, Refused, Failed } outcome = Outcome::Failed;
    std::string error;  // Refused: the service's reason; Failed: what went wrong on the way
};

class SyncTransport {
public:
    virtual ~SyncTransport() = default;
    // Sends one batch (JSON) and waits for the service's answer, within the transport's timeouts.
    virtual SyncReply send(const std::string& body) = 0;
    // Ends a send under way on another thread at once (it fails); the app is closing.
    virtual void cancel() {}
};

// The HTTP transport to address with the device's key; null when this build has no HTTP client
// (the web build), with the reason in error.
std::unique_ptr<SyncTransport> makeHttpSyncTransport(const SyncSettings& settings, std::string& error);

// A transport for a build without threads (the browser): a send is begun and its answer collected
// later by the frame loop, so that no frame waits on the network.
class PolledSyncTransport {
public:
    virtual ~PolledSyncTransport() = default;
    // Begins sending one batch (JSON); one batch at a time.
    virtual void begin(const std::string& body) = 0;
    // The answer to the batch begun once it came, or once the transport's timeout passed; nullopt
    // while it is on its way.
    virtual std::optional<SyncReply> poll() = 0;
};

// The page's fetch() to the settings' address with the device's key; null, with the reason, where
// there is no page (every build but the browser's).
std::unique_ptr<PolledSyncTransport> makeFetchSyncTransport(const SyncSettings& settings, std::string& error);

// A batch of unsent rows, oldest first, with the names of the players they mention.
struct SyncBatch {
    std::vector<JournalEvent> events;
    std::vector<JournalPlayer> players;
};

// The batch as the service reads it: {"device", "players": [...], "rows": [...]}.
std::string syncBatchJson(const std::string& deviceId, const SyncBatch& batch);

// The journal of a folder as the sync client sees it, through a connection of its own (the
// journal's write-ahead log lets it read while the app writes).
class JournalOutbox {
public:
    explicit JournalOutbox(const std::filesystem::path& folder);
    ~JournalOutbox();
    JournalOutbox(const JournalOutbox&) = delete;
    JournalOutbox& operator=(const JournalOutbox&) = delete;

    // Up to limit unsent rows, oldest first; false with a reason when the journal cannot be read.
    bool next(int limit, SyncBatch& out, std::string& error);
    // Marks the batch's rows sent. False with a reason (they stay unsent and go again).
    bool markSent(const SyncBatch& batch, std::string& error);
    // How many rows wait to be sent; -1 when the journal cannot be read.
    long long unsentCount();

private:
    bool open(std::string& error);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
};

class SyncClient {
public:
    static constexpr int kBatchRows = 500;

    // The client of the data folder's journal, sending through transport as settings.deviceId.
    SyncClient(const std::filesystem::path& folder, SyncSettings settings, std::unique_ptr<SyncTransport> transport);
    ~SyncClient();  // stops the thread
    SyncClient(const SyncClient&) = delete;
    SyncClient& operator=(const SyncClient&) = delete;

    struct Status {
        long long sent = 0;          // rows the service stored since the client started
        long long waiting = -1;      // rows left to send at the last try; -1 before the first
        std::string lastError;       // empty after a try that sent everything
        bool refused = false;        // the service refused this device (unknown or revoked key)
    };

    // Sends every unsent row, batch by batch, on the caller's thread; stops at the first batch that
    // fails. What the thread runs; tests call it directly.
    Status sendPending();

    // Starts the thread: it sends at once, then every retrySeconds, and when nudged.
    void start(double retrySeconds = 30);
    // Asks the thread to send now (a lesson was filed); returns at once.
    void nudge();
    // Sends with these settings and transport from the next try on (the thread picks them up, so
    // this never waits on a send under way); returns at once.
    void replace(SyncSettings settings, std::unique_ptr<SyncTransport> transport);
    void stop();

    Status status() const;

private:
    void loop(double retrySeconds);

    std::filesystem::path folder_;
    SyncSettings settings_;
    std::unique_ptr<SyncTransport> transport_;
    std::unique_ptr<JournalOutbox> outbox_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool nudged_ = false;
    std::optional<std::pair<SyncSettings, std::unique_ptr<SyncTransport>>> replacement_;
    Status status_;
    std::thread thread_;
};

// The sync client of a build without threads: the frame loop calls frame(), and the pump sends
// what is left one batch at a time, at the first frame, then every retrySeconds and when nudged, as
// SyncClient's thread does. A row is marked sent only once the service stored it.
class SyncPump {
public:
    SyncPump(const std::filesystem::path& folder, SyncSettings settings, std::unique_ptr<PolledSyncTransport> transport,
             double retrySeconds = 30);
    SyncPump(const SyncPump&) = delete;
    SyncPump& operator=(const SyncPump&) = delete;

    // One frame's share of the work, at now seconds on a steady clock: begins a send that is due,
    // or takes the answer of the one under way. Never waits.
    void frame(double now);
    // Sends at the next frame (a lesson was filed).
    void nudge() { nudged_ = true; }
    // Sends with these settings and transport from the next try on; a batch under way finishes first.
    void replace(SyncSettings settings, std::unique_ptr<PolledSyncTransport> transport);
    bool sending() const { return inFlight_.has_value(); }
    SyncClient::Status status() const { return status_; }

private:
    bool beginNext();
    void finishRound(double now);

    SyncSettings settings_;
    std::unique_ptr<PolledSyncTransport> transport_;
    std::unique_ptr<JournalOutbox> outbox_;
    double retrySeconds_;
    double nextTry_ = -1;  // the first frame sends
    bool nudged_ = false;
    std::optional<std::pair<SyncSettings, std::unique_ptr<PolledSyncTransport>>> replacement_;
    std::optional<SyncBatch> inFlight_;
    long long roundSent_ = 0;
    std::string roundError_;
    bool roundRefused_ = false;
    SyncClient::Status status_;
};

// What the running client has done, for the grown-ups' corner to show. The program sets the
// source; nullopt when nothing sends (no address and key yet, or a build without the client).
void setSyncStatusSource(std::function<std::optional<SyncClient::Status>()> source);
std::optional<SyncClient::Status> currentSyncStatus();

}  // namespace dalawa
