/*
 * Sends the unsent rows of the SQLite journal to a sync service in batches, and loads, checks and
 * saves the settings for it. JournalOutbox hands out the oldest unsent rows, syncBatchJson turns
 * them into a request body, and settleSyncBatch acts on the reply. SyncClient runs such rounds on
 * its own thread, with mutex_ guarding what it shares with callers; SyncPump spreads them over
 * frames with a polled transport. Rows are marked only after a Stored reply, so a failure or a
 * close in between leaves them for a later round.
 */
#include "core/SyncClient.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace dalawa {

namespace fs = std::filesystem;
using nlohmann::json;

std::optional<SyncSettings> loadSyncSettings(const fs::path& folder, std::string& error) {
    const fs::path file = folder / SyncSettings::kFileName;
    std::error_code ec;
    // A missing file returns nullopt with error untouched, which is how a caller tells "not set
    // up" from "damaged".
    if (!fs::exists(file, ec)) return std::nullopt;
    std::string text;
    if (!rt::readFile(file, text, error, 64 * 1024)) return std::nullopt;
    const json j = json::parse(text, nullptr, false);
    // Text that does not parse gives a discarded value, caught by the object test. That test has
    // to come first, because value() throws on anything but an object.
    if (!j.is_object() || !j.value("address", json()).is_string() || !j.value("key", json()).is_string() ||
        !j.value("device", json()).is_string()) {
        error = file.string() + " is damaged: set the school's address and key again in the grown-ups' corner";
        return std::nullopt;
    }
    return SyncSettings{j["address"].get<std::string>(), j["key"].get<std::string>(), j["device"].get<std::string>()};
}

bool saveSyncSettings(const fs::path& folder, const SyncSettings& settings, std::string& error) {
    const fs::path file = folder / SyncSettings::kFileName;
    const json j = {{"address", settings.address}, {"key", settings.key}, {"device", settings.deviceId}};
    if (!rt::writeFileAtomic(file, j.dump(2) + "\n", error)) return false;
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
    return true;
}

// Checks the form only; nothing is looked up or contacted. "school:8750/ " loses its trailing
// space and slash and gains the scheme, and an address typed without a scheme is taken as http.
std::optional<std::string> normalizeSyncAddress(const std::string& typed, std::string& error) {
    std::string s = typed;
    while (!s.empty() && (s.back() == ' ' || s.back() == '/')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    std::string scheme = "http://";
    if (s.rfind("https://", 0) == 0) {
#ifdef __EMSCRIPTEN__
        // The page's fetch() speaks TLS, and a page served over https may only reach https.
        scheme = "https://";
        s.erase(0, 8);
#else
        error = "this build speaks plain http to the school's sync service; use http://";
        return std::nullopt;
#endif
    }
    if (s.rfind("http://", 0) == 0) s.erase(0, 7);
    if (s.empty()) {
        error = "the address is empty";
        return std::nullopt;
    }
    // The last colon splits off the port. A numeric IPv6 address is refused, as the colons left in
    // its host fail the character check.
    const std::size_t colon = s.rfind(':');
    const std::string host = colon == std::string::npos ? s : s.substr(0, colon);
    if (host.empty()) {
        error = "the address has no host";
        return std::nullopt;
    }
    // A path or a user name is refused here too, since '/' and '@' are not allowed; after a port
    // they fail the digit check.
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) {
            error = "the address is a host name or number and a port, as in http://192.168.1.20:8750";
            return std::nullopt;
        }
    }
    if (colon != std::string::npos) {
        const std::string port = s.substr(colon + 1);
        int value = 0;
        bool ok = !port.empty() && port.size() <= 5;
        for (char c : port) {
            if (c < '0' || c > '9') ok = false;
            else value = value * 10 + (c - '0');
        }
        // Five digits can still be too large: 70000 passes the length test and is refused here, as
        // is 0.
        if (!ok || value < 1 || value > 65535) {
            error = "the port is a number from 1 to 65535, not \"" + port + "\"";
            return std::nullopt;
        }
    }
    return scheme + s;
}

std::string normalizeSyncKey(const std::string& typed) {
    // A key typed in groups or in small letters comes out in one form: "ab12-cd 34" becomes
    // "AB12CD34". Only ASCII letters are raised; other characters stay as they are.
    std::string out;
    for (char c : typed) {
        if (c == ' ' || c == '-' || c == '\t') continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

std::string syncBatchJson(const std::string& deviceId, const SyncBatch& batch) {
    json players = json::array();
    for (const JournalPlayer& p : batch.players) players.push_back({{"document_id", p.documentId}, {"full_name", p.fullName}});
    json rows = json::array();
    for (const JournalEvent& e : batch.events) {
        json r = {{"id", e.id},       {"document_id", e.documentId}, {"run", e.run},     {"at", e.at},
                  {"kind", e.kind},   {"is_fap", e.isFap},           {"lesson_index", e.lessonIndex},
                  {"scene", e.scene}, {"slot", e.slot}};
        // Absent values are sent as null rather than left out, so all rows have the same members.
        // An empty leftWith or reason counts as absent.
        r["seconds"] = e.seconds ? json(*e.seconds) : json();
        r["wrong_answers"] = e.wrongAnswers ? json(*e.wrongAnswers) : json();
        r["left_with"] = e.leftWith.empty() ? json() : json(e.leftWith);
        r["reason"] = e.reason.empty() ? json() : json(e.reason);
        rows.push_back(std::move(r));
    }
    // Invalid UTF-8 from a damaged journal is replaced rather than failing the whole batch.
    return json{{"device", deviceId}, {"players", players}, {"rows", rows}}.dump(-1, ' ', false,
                                                                               json::error_handler_t::replace);
}

// ---------------------------------------------------------------------------------------------
// The outbox

namespace {

// SQL NULL arrives as a null pointer, which a std::string cannot be built from, and becomes "".
// The text is copied because SQLite's pointer does not outlive the next step.
std::string text(sqlite3_stmt* s, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string(t) : std::string();
}

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // gmtime_r fills the local tm, so the sending thread does not share gmtime's static buffer.
    gmtime_r(&now, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

}  // namespace

// Keeps only the path; the database is opened on first use, so an outbox can be made before the
// journal exists.
JournalOutbox::JournalOutbox(const fs::path& folder) : file_(folder / Journal::kFileName) {}

JournalOutbox::~JournalOutbox() {
    if (db_) sqlite3_close(db_);
}

// Called at the start of each operation, and returns at once when already open. It does not create
// the file, and each failure leaves db_ null, so the next call tries again.
bool JournalOutbox::open(std::string& error) {
    if (db_) return true;
    std::error_code ec;
    if (!fs::exists(file_, ec)) {
        error = "no journal yet";
        return false;
    }
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a connection, which has to be closed. The message
        // belongs to it and is copied first.
        error = db_ ? sqlite3_errmsg(db_) : "the journal cannot be opened";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // The app's writes wait at most this long for a mark, and a mark for them.
    sqlite3_busy_timeout(db_, 200);
    sqlite3_stmt* s = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (version < 3) {
        // The app migrates the journal when it opens it; until then there is nothing to send from
        // (the rows read here need the columns of schema 3).
        error = "the journal is not ready to send yet";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

// True with no events means nothing is waiting; false means failure, and out may then be partly
// filled.
bool JournalOutbox::next(int limit, SyncBatch& out, std::string& error) {
    out = {};
    if (!open(error)) return false;
    sqlite3_stmt* s = nullptr;
    const std::string sql =
        std::string("SELECT ") + kJournalEventColumns + " FROM events WHERE sent_at IS NULL ORDER BY id LIMIT ?1";
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(s, 1, limit);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            out.events.push_back(journalEventFrom(s));
        }
    }
    // Finalised before the result is checked, so both outcomes free the statement; a failed
    // prepare leaves null, which finalize accepts.
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    if (out.events.empty()) return true;
    // The names of the players the rows mention, as they are now.
    rc = sqlite3_prepare_v2(db_,
                            "SELECT document_id, full_name FROM players WHERE document_id IN "
                            "(SELECT DISTINCT document_id FROM events WHERE sent_at IS NULL AND id <= ?1)",
                            -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        // The last id limits the names to players in this batch. A row whose player is not in the
        // table is still sent, without a name.
        sqlite3_bind_int64(s, 1, out.events.back().id);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.players.push_back({text(s, 0), text(s, 1)});
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool JournalOutbox::markSent(const SyncBatch& batch, std::string& error) {
    // front() and back() below need at least one row.
    if (batch.events.empty()) return true;
    if (!open(error)) return false;
    // The batch is the oldest unsent rows in id order, so its id range names exactly its rows.
    sqlite3_stmt* s = nullptr;
    // With unsent rows 5, 7 and 9 the range also covers 6 and 8, sent earlier; the NULL test keeps
    // their first time stamp.
    int rc = sqlite3_prepare_v2(db_, "UPDATE events SET sent_at = ?1 WHERE id BETWEEN ?2 AND ?3 AND sent_at IS NULL",
                                -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        const std::string now = utcNow();
        sqlite3_bind_text(s, 1, now.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, batch.events.front().id);
        sqlite3_bind_int64(s, 3, batch.events.back().id);
        rc = sqlite3_step(s);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// -1 means the count is unknown, because the journal could not be opened or read; 0 means all is
// sent.
long long JournalOutbox::unsentCount() {
    std::string error;
    if (!open(error)) return -1;
    sqlite3_stmt* s = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM events WHERE sent_at IS NULL", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// ---------------------------------------------------------------------------------------------
// The client

SyncClient::SyncClient(const fs::path& folder, SyncSettings settings, std::unique_ptr<SyncTransport> transport)
    : folder_(folder), settings_(std::move(settings)), transport_(std::move(transport)),
      outbox_(std::make_unique<JournalOutbox>(folder)) {}

// The thread uses this object's members, so it has to be joined before they go.
SyncClient::~SyncClient() { stop(); }

namespace {
std::function<void(const SyncSettings&)>& settingsListener() {
    static std::function<void(const SyncSettings&)> listener;
    return listener;
}
std::function<std::optional<SyncClient::Status>()>& statusSource() {
    static std::function<std::optional<SyncClient::Status>()> source;
    return source;
}
}  // namespace

// A new source replaces the old one, and an empty one makes currentSyncStatus return nullopt. An
// object captured by the source must clear it before it is destroyed.
void setSyncStatusSource(std::function<std::optional<SyncClient::Status>()> source) {
    statusSource() = std::move(source);
}

std::optional<SyncClient::Status> currentSyncStatus() {
    return statusSource() ? statusSource()() : std::nullopt;
}

void setSyncSettingsListener(std::function<void(const SyncSettings&)> listener) {
    settingsListener() = std::move(listener);
}

void syncSettingsChanged(const SyncSettings& settings) {
    if (settingsListener()) settingsListener()(settings);
}

void SyncClient::replace(SyncSettings settings, std::unique_ptr<SyncTransport> transport) {
    {
        std::lock_guard lock(mutex_);
        // Only parked here, since a round in progress uses the old transport outside the lock;
        // sendPending swaps it in as the next round starts. A second call before then overwrites
        // the first.
        replacement_.emplace(std::move(settings), std::move(transport));
        nudged_ = true;
    }
    wake_.notify_one();
}

namespace {
// What a batch's answer does: a stored batch is marked sent and counted. False ends the round, with
// the reason in error (and refused set when the service refused the device).
bool settleSyncBatch(JournalOutbox& outbox, const SyncBatch& batch, const SyncReply& reply, long long& sent,
                     std::string& error, bool& refused) {
    if (reply.outcome != SyncReply::Outcome::Stored) {
        error = reply.error;
        refused = reply.outcome == SyncReply::Outcome::Refused;
        return false;
    }
    // Stored rows that cannot be marked are not counted and go out again later, so the same row
    // can reach the service more than once.
    if (!outbox.markSent(batch, error)) return false;
    sent += static_cast<long long>(batch.events.size());
    return true;
}

constexpr const char* kNoWayToSend = "no way to reach the school's sync service in this build";
}  // namespace

SyncClient::Status SyncClient::sendPending() {
    {
        // Only this call's thread uses the settings and the transport, so they change here.
        std::lock_guard lock(mutex_);
        if (replacement_) {
            settings_ = std::move(replacement_->first);
            transport_ = std::move(replacement_->second);
            replacement_.reset();
            // The refusal concerned the old settings.
            status_.refused = false;
        }
    }
    long long sent = 0;
    std::string error;
    bool refused = false;
    // Asked before each batch, so a stop takes effect between batches; stop() itself cancels the
    // one under way.
    auto stopping = [this] {
        std::lock_guard lock(mutex_);
        return stopping_;
    };
    while (transport_ && !stopping()) {
        SyncBatch batch;
        // Each settled batch is marked, so this moves on to later rows until none is left.
        if (!outbox_->next(kBatchRows, batch, error)) break;
        if (batch.events.empty()) break;
        // Sent without holding the mutex, so status(), nudge() and stop() do not wait on the
        // network.
        const SyncReply reply = transport_->send(syncBatchJson(settings_.deviceId, batch));
        if (!settleSyncBatch(*outbox_, batch, reply, sent, error, refused)) break;
    }
    if (!transport_) error = kNoWayToSend;
    // Counted before locking, as the database may keep it waiting.
    const long long waiting = outbox_->unsentCount();
    std::lock_guard lock(mutex_);
    // Adds up over the client's life, while the other fields describe the latest round: one that
    // succeeds clears an old error.
    status_.sent += sent;
    status_.waiting = waiting;
    status_.lastError = error;
    status_.refused = refused;
    return status_;
}

void SyncClient::start(double retrySeconds) {
    // A second start is ignored and the first interval stays. After stop() has joined the thread,
    // start works again, which is why stopping_ is cleared below.
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this, retrySeconds] { loop(retrySeconds); });
}

void SyncClient::loop(double retrySeconds) {
    const auto retry = std::chrono::duration<double>(retrySeconds);
    for (;;) {
        sendPending();
        std::unique_lock lock(mutex_);
        // The predicate also catches a nudge that came during sendPending, when nothing was
        // waiting to be woken. Several such nudges lead to one extra round.
        wake_.wait_for(lock, retry, [this] { return stopping_ || nudged_; });
        if (stopping_) return;
        nudged_ = false;
    }
}

void SyncClient::nudge() {
    {
        std::lock_guard lock(mutex_);
        nudged_ = true;
    }
    wake_.notify_one();
}

void SyncClient::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Closing must not wait on a slow school server; the rows of that batch stay unsent.
        if (thread_.joinable() && transport_) transport_->cancel();
    }
    wake_.notify_one();
    // Joined outside the lock, because the thread needs the mutex to see stopping_ and finish. A
    // second stop finds nothing to join.
    if (thread_.joinable()) thread_.join();
}

SyncClient::Status SyncClient::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// ---------------------------------------------------------------------------------------------
// The pump, for a build without threads

SyncPump::SyncPump(const fs::path& folder, SyncSettings settings, std::unique_ptr<PolledSyncTransport> transport,
                   double retrySeconds)
    : settings_(std::move(settings)), transport_(std::move(transport)),
      outbox_(std::make_unique<JournalOutbox>(folder)), retrySeconds_(retrySeconds) {}

void SyncPump::replace(SyncSettings settings, std::unique_ptr<PolledSyncTransport> transport) {
    replacement_.emplace(std::move(settings), std::move(transport));
    // Makes a round due without waiting for the retry time. A batch in flight is settled first,
    // with the transport that began it.
    nudged_ = true;
}

// Takes one step per call and does not wait for a reply: it polls the batch in flight, or starts a
// round when one is due. now is in seconds and must come from the same clock each time.
void SyncPump::frame(double now) {
    if (inFlight_) {
        const std::optional<SyncReply> reply = transport_->poll();
        if (!reply) return;
        // Taken out before settling, because beginNext puts the following batch into inFlight_.
        const SyncBatch batch = std::move(*inFlight_);
        inFlight_.reset();
        // The round goes on while batches are stored and more rows wait; a failure and an empty
        // journal both end it.
        if (settleSyncBatch(*outbox_, batch, *reply, roundSent_, roundError_, roundRefused_) && beginNext()) return;
        finishRound(now);
        return;
    }
    // A negative nextTry_ is due at once. After a round that ended at 100 with a retry of 30,
    // frames before 130 stop here unless nudged.
    if (!nudged_ && nextTry_ >= 0 && now < nextTry_) return;
    nudged_ = false;
    if (replacement_) {
        settings_ = std::move(replacement_->first);
        transport_ = std::move(replacement_->second);
        replacement_.reset();
    }
    roundSent_ = 0;
    roundError_.clear();
    roundRefused_ = false;
    if (!beginNext()) finishRound(now);
}

// False means no transport, a journal failure or nothing left to send; only the last leaves
// roundError_ empty.
bool SyncPump::beginNext() {
    if (!transport_) {
        roundError_ = kNoWayToSend;
        return false;
    }
    SyncBatch batch;
    if (!outbox_->next(SyncClient::kBatchRows, batch, roundError_) || batch.events.empty()) return false;
    transport_->begin(syncBatchJson(settings_.deviceId, batch));
    // Kept until the reply comes, since settling needs the batch's ids to mark its rows.
    inFlight_ = std::move(batch);
    return true;
}

void SyncPump::finishRound(double now) {
    status_.sent += roundSent_;
    status_.waiting = outbox_->unsentCount();
    status_.lastError = roundError_;
    status_.refused = roundRefused_;
    // Counted from the round's end, and after a success too, so new rows are picked up at the same
    // pace.
    nextTry_ = now + retrySeconds_;
}

}  // namespace dalawa
