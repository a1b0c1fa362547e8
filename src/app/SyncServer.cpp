/*
 * Runs an HTTP service that stores batches of rows from devices in a class database, and the
 * commands that issue, list and revoke device keys. runSyncServer parses the arguments, then
 * either hands over to serve or carries out one key command itself. serve migrates the schema,
 * binds the port and blocks until a stop signal. A posted batch passes the key header test,
 * checkBatch, a pooled connection and ClassDatabase::store, whose outcome picks the HTTP status.
 * Worker threads share the pool, which has a lock, and the row total, which is atomic.
 */
#include "app/SyncServer.h"

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/ClassDatabase.h"
#include "core/JournalReport.h"

namespace dalawa::app {

namespace {

using nlohmann::json;

// A batch holds at most this many rows (the client sends 500); past it the body is refused unread.
constexpr std::size_t kMaxRows = 5000;
// 8 << 20 is 8,388,608 bytes. serve gives this to the HTTP library, which refuses a larger body
// before the handler sees it.
constexpr std::size_t kMaxBodyBytes = std::size_t{8} << 20;
// Limits count bytes, not letters: an accented letter takes two or more in UTF-8.
constexpr std::size_t kMaxTextBytes = 400;
constexpr std::size_t kWorkers = 64;

// The type is tested first because get_ref throws on a value that is not a string.
bool isText(const json& j, std::size_t max = kMaxTextBytes) { return j.is_string() && j.get_ref<const std::string&>().size() <= max; }

// The connections of the service: one per request at a time, kept for the next request.
class ConnectionPool {
public:
    explicit ConnectionPool(std::string url) : url_(std::move(url)) {}

    // Hands out an idle connection that still works, or else opens a new one; null means that
    // failed, with the reason in error. Idle connections that cannot be restored are destroyed as
    // the loop goes on. The lock ends with the inner block, so a slow connect does not keep other
    // workers from the pool.
    std::unique_ptr<ClassDatabase> take(std::string& error) {
        {
            std::lock_guard lock(mutex_);
            while (!idle_.empty()) {
                std::unique_ptr<ClassDatabase> db = std::move(idle_.back());
                idle_.pop_back();
                if (db->ensureConnected()) return db;
            }
        }
        auto db = std::make_unique<ClassDatabase>();
        if (!db->connect(url_, error)) return nullptr;
        return db;
    }
    // Takes ownership back. The pointer must not be null, since take calls through whatever it
    // finds in idle_.
    void give(std::unique_ptr<ClassDatabase> db) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(db));
    }

private:
    std::string url_;
    std::mutex mutex_;
    // Used as a stack under mutex_: the connection given back last goes out first. Those in use
    // are not listed here; the request that took one owns it.
    std::vector<std::unique_ptr<ClassDatabase>> idle_;
};

// A signal handler gets no context argument, so the server is reached through this global. It is
// set only while serve is listening.
httplib::Server* g_server = nullptr;

extern "C" void onStopSignal(int) {
    if (g_server) g_server->stop();
}

// Reads the value after args[i] and leaves i on it, so the caller's loop steps past it next. With
// ["--database", "x"] and i at 0, it returns "x" and i becomes 1. A missing or empty value sets
// error and leaves i alone.
std::string option(const std::vector<std::string>& args, const std::string& name, std::size_t& i, std::string& error) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = name + " needs a value";
        return {};
    }
    return args[++i];
}

int serve(const std::string& url, const std::string& listen, std::ostream& out, std::ostream& err) {
    // The last colon splits host from port, so a host that has colons itself stays whole:
    // "::1:8750" gives "::1" and 8750.
    const std::size_t colon = listen.rfind(':');
    int port = -1;
    if (colon != std::string::npos) {
        try {
            // stoi throws when there are no digits or the number is too large for an int; both end
            // as -1 and are refused below.
            port = std::stoi(listen.substr(colon + 1));
        } catch (...) {
            port = -1;
        }
    }
    // Port 0 passes on purpose: it asks the system for a free port further down. A colon at
    // position 0 means the host is empty.
    if (colon == std::string::npos || colon == 0 || port < 0 || port > 65535) {
        err << "dalawa sync-server: --listen takes HOST:PORT, as in 0.0.0.0:8750, not \"" << printableText(listen)
            << "\"\n";
        return 2;
    }
    const std::string host = listen.substr(0, colon);
    std::string error;
    {
        // The schema is brought up to date once, before the service takes requests; the pool's
        // connections only connect and do not migrate.
        ClassDatabase db;
        if (!db.connect(url, error) || !db.migrate(error)) {
            err << "dalawa sync-server: " << printableText(error) << "\n";
            return 1;
        }
        out << "Database " << printableText(db.where()) << " is at schema " << ClassDatabase::kSchemaVersion << "\n";
    }
    ConnectionPool pool(url);
    httplib::Server server;
    server.set_payload_max_length(kMaxBodyBytes);
    // A device keeps its connection open between batches, and a kept connection holds a worker:
    // enough workers for a class of tablets, and idle connections let go soon.
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };  // the server owns it
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(30, 0);
    // Handlers run on several workers at once, so the sum must be atomic.
    std::atomic<long long> storedTotal{0};
    // A tablet running the browser build sends from its page, whose origin is another than this
    // service's: the browser asks first (a preflight) and reads an answer only when the service
    // allows it. Any origin may ask; what lets rows in is the device key, which a page holds only
    // when a grown-up typed it there.
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    server.Options("/v1/rows", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "POST");
        // A browser does not send an Authorization header or a JSON content type to another origin
        // unless the preflight answer names these headers.
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        // In seconds: the browser may reuse this answer for up to ten minutes before it asks
        // again.
        res.set_header("Access-Control-Max-Age", "600");
        // A page from the internet reaching a school's computer on its own network.
        res.set_header("Access-Control-Allow-Private-Network", "true");
    });

    // Takes a connection rather than just answering, so "ok" means that the database was reached
    // as well as the service.
    server.Get("/v1/health", [&](const httplib::Request&, httplib::Response& res) {
        std::string why;
        std::unique_ptr<ClassDatabase> db = pool.take(why);
        if (!db) {
            res.status = 503;
            res.set_content("the database cannot be reached\n", "text/plain");
            return;
        }
        pool.give(std::move(db));
        res.set_content("ok\n", "text/plain");
    });
    server.Post("/v1/rows", [&](const httplib::Request& req, httplib::Response& res) {
        // Returns nothing, so "return answer(...)" fills in the response and leaves the handler in
        // one statement.
        auto answer = [&](int status, const std::string& text) {
            res.status = status;
            res.set_content(json{{"error", text}}.dump(), "application/json");
        };
        const std::string auth = req.get_header_value("Authorization");
        // "Bearer " is 7 characters long, so a header of that size or less holds no key, and the
        // key starts at substr(7).
        if (auth.rfind("Bearer ", 0) != 0 || auth.size() <= 7) return answer(401, "no device key");
        std::string deviceId, players, rows, why;
        // The batch is checked before a connection is taken, so a malformed body does not occupy
        // the database.
        if (!checkBatch(req.body, deviceId, players, rows, why)) return answer(400, why);
        std::unique_ptr<ClassDatabase> db = pool.take(why);
        if (!db) return answer(503, "the database cannot be reached; try again later");
        ClassDatabase::StoreResult r = db->store(auth.substr(7), deviceId, players, rows);
        // Only a failure with a lost connection is tried again; a refused key or bad rows would
        // get the same answer twice. If the reconnect fails, db is destroyed on return instead of
        // going back to the pool.
        if (r.outcome == ClassDatabase::StoreOutcome::Failed && db->lost()) {
            // The database restarted under the kept connection: one more try on a fresh one.
            if (!db->ensureConnected()) return answer(503, "the database cannot be reached; try again later");
            r = db->store(auth.substr(7), deviceId, players, rows);
        }
        // Goes back even after a failed store, because take tests each connection before handing
        // it out again.
        pool.give(std::move(db));
        switch (r.outcome) {
        case ClassDatabase::StoreOutcome::Stored:
            storedTotal += r.stored;
            res.set_content(json{{"stored", r.stored}}.dump(), "application/json");
            return;
        // 401 is for a key that is not known, 403 for one that is known but may not be used here,
        // 400 for the data itself, and 503 for trouble that may pass.
        case ClassDatabase::StoreOutcome::UnknownKey: return answer(401, r.error);
        case ClassDatabase::StoreOutcome::Revoked:
        case ClassDatabase::StoreOutcome::OtherDevice: return answer(403, r.error);
        case ClassDatabase::StoreOutcome::BadRows: return answer(400, "the rows do not fit the database: " + r.error);
        case ClassDatabase::StoreOutcome::Failed: break;
        }
        return answer(503, "the rows could not be stored; try again later");
    });

    int bound = port;
    if (port == 0) {
        // Returns the port the system chose, or a negative number on failure, so one test below
        // covers both ways of binding.
        bound = server.bind_to_any_port(host);
    } else if (!server.bind_to_port(host, port)) {
        bound = -1;
    }
    if (bound < 0) {
        err << "dalawa sync-server: cannot listen on " << printableText(listen)
            << " (is another program using the port, or is the address not this computer's?)\n";
        return 1;
    }
    // Printed after binding, so that with port 0 it shows the real number. endl flushes, as the
    // listening call below blocks and the line could otherwise sit in the buffer.
    out << "Listening on " << host << ":" << bound << std::endl;
    g_server = &server;
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    // Blocks here until the signal handler calls stop().
    server.listen_after_bind();
    // The handlers stay installed but server dies with this function, so the pointer must be
    // cleared first.
    g_server = nullptr;
    out << "Stopped; stored " << storedTotal.load() << " new rows\n";
    return 0;
}

}  // namespace

// Checks a request body and rebuilds it from the known fields alone, so extra fields a client
// sends go no further. The three outputs are written only on success; on false, error holds the
// reason and they are untouched.
bool checkBatch(const std::string& body, std::string& deviceId, std::string& playersJson, std::string& rowsJson,
                std::string& error) {
    // With exceptions turned off, a body that does not parse gives a discarded value, which is no
    // object and fails the next test.
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object()) {
        error = "the body is not a JSON object";
        return false;
    }
    // j is const, and operator[] on a const object needs the key to exist, hence contains first. A
    // missing key becomes null and fails the type test.
    const json& device = j.contains("device") ? j["device"] : json();
    if (!isText(device, 64) || device.get_ref<const std::string&>().size() < 8) {
        error = "\"device\" is a device id of 8 to 64 characters";
        return false;
    }
    const json& players = j.contains("players") ? j["players"] : json();
    const json& rows = j.contains("rows") ? j["rows"] : json();
    if (!players.is_array() || !rows.is_array() || rows.size() > kMaxRows || players.size() > kMaxRows) {
        error = "\"players\" and \"rows\" are arrays of at most " + std::to_string(kMaxRows) + " entries";
        return false;
    }
    // Starts as an array so that a batch without players is written as [] and not as null; the
    // same goes for cleanRows.
    json cleanPlayers = json::array();
    for (const json& p : players) {
        // is_object comes first because value() throws on other types. A missing field reads as
        // null, which isText refuses, so both fields exist when they are copied below.
        if (!p.is_object() || !isText(p.value("document_id", json())) || !isText(p.value("full_name", json()))) {
            error = "a player is {\"document_id\": text, \"full_name\": text}";
            return false;
        }
        cleanPlayers.push_back({{"document_id", p["document_id"]}, {"full_name", p["full_name"]}});
    }
    json cleanRows = json::array();
    std::size_t n = 0;
    for (const json& r : rows) {
        // Counted from 1 before any check, so the first entry is reported as "row 1".
        ++n;
        // Returns false so that a check can set the message and leave checkBatch in one statement.
        auto bad = [&](const char* what) {
            error = "row " + std::to_string(n) + ": " + what;
            return false;
        };
        if (!r.is_object()) return bad("not an object");
        const json id = r.value("id", json()), run = r.value("run", json()), lesson = r.value("lesson_index", json());
        // An unsigned number too large for long long turns negative and is refused:
        // 18446744073709551615 reads as -1.
        if (!id.is_number_integer() || id.get<long long>() < 1) return bad("\"id\" is a whole number from 1");
        if (!run.is_number_integer() || run.get<long long>() < 0) return bad("\"run\" is a whole number from 0");
        if (!lesson.is_number_integer() || std::llabs(lesson.get<long long>()) > 1000000) return bad("\"lesson_index\" is a whole number");
        if (!isText(r.value("document_id", json())) || r["document_id"].get_ref<const std::string&>().empty())
            return bad("\"document_id\" is a text");
        if (!isText(r.value("at", json()), 40)) return bad("\"at\" is a time");
        if (!isText(r.value("kind", json()), 40)) return bad("\"kind\" is a text");
        if (!r.value("is_fap", json()).is_boolean()) return bad("\"is_fap\" is true or false");
        // A missing field counts as an empty text, but an explicit null is refused, as value()
        // uses the default only when the key is absent.
        for (const char* field : {"scene", "slot"})
            if (!isText(r.value(field, json(""))) ) return bad("\"scene\" and \"slot\" are texts");
        // For these four, a missing field and an explicit null mean the same.
        const json seconds = r.value("seconds", json()), wrong = r.value("wrong_answers", json()),
                   left = r.value("left_with", json()), reason = r.value("reason", json());
        if (!seconds.is_null() && !seconds.is_number()) return bad("\"seconds\" is a number or null");
        if (!wrong.is_null() && (!wrong.is_number_integer() || std::llabs(wrong.get<long long>()) > 1000000))
            return bad("\"wrong_answers\" is a whole number or null");
        if (!left.is_null() && !isText(left, 10)) return bad("\"left_with\" is a text or null");
        if (!reason.is_null() && !isText(reason, kMaxReasonBytes)) return bad("\"reason\" is a short text or null");
        // Each clean row carries all thirteen keys, with null or an empty text for what was left
        // out, so the database code gets one shape.
        cleanRows.push_back({{"id", id},
                             {"document_id", r["document_id"]},
                             {"run", run},
                             {"at", r["at"]},
                             {"kind", r["kind"]},
                             {"is_fap", r["is_fap"]},
                             {"lesson_index", lesson},
                             {"scene", r.value("scene", json(""))},
                             {"slot", r.value("slot", json(""))},
                             {"seconds", seconds},
                             {"wrong_answers", wrong},
                             {"left_with", left},
                             {"reason", reason}});
    }
    deviceId = device.get<std::string>();
    // An indent of -1 writes compact JSON. The replace handler substitutes a mark for invalid
    // UTF-8, where the default would throw.
    playersJson = cleanPlayers.dump(-1, ' ', false, json::error_handler_t::replace);
    rowsJson = cleanRows.dump(-1, ' ', false, json::error_handler_t::replace);
    return true;
}

// Exit codes: 0 for done, 1 when the database or the command fails, 2 for wrong arguments.
int runSyncServer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string sub, url, listen = kDefaultSyncListen, label, target, error;
    std::size_t i = 0;
    // A sub-command counts only as the first argument; without one the program serves.
    if (!args.empty() && (args[0] == "enroll" || args[0] == "devices" || args[0] == "revoke")) {
        sub = args[0];
        i = 1;
    }
    for (; i < args.size(); ++i) {
        // A reference to the element, not to the position, so it still names the option after
        // option() moves i.
        const std::string& a = args[i];
        // Each option belongs to certain sub-commands: --listen after enroll, or a second name
        // after revoke, ends as an unknown argument.
        if (a == "--database") url = option(args, a, i, error);
        else if (a == "--listen" && sub.empty()) listen = option(args, a, i, error);
        else if (a == "--label" && sub == "enroll") label = option(args, a, i, error);
        else if (sub == "revoke" && target.empty() && a.rfind("--", 0) != 0) target = a;
        else error = "unknown argument \"" + a + "\"";
        if (!error.empty()) break;
    }
    // Each check runs only while error is empty, so the first problem found is the one printed.
    if (error.empty() && url.empty()) error = "--database URL is needed (as in postgresql://dalawa@localhost/dalawa)";
    if (error.empty() && sub == "revoke" && target.empty()) error = "revoke takes the device id or the label of a key";
    if (!error.empty()) {
        err << "dalawa sync-server: " << printableText(error) << "\n"
            << "usage: dalawa sync-server --database URL [--listen HOST:PORT]\n"
            << "       dalawa sync-server enroll --database URL [--label TEXT]\n"
            << "       dalawa sync-server devices --database URL\n"
            << "       dalawa sync-server revoke --database URL DEVICE|LABEL\n";
        return 2;
    }
    if (sub.empty()) return serve(url, listen, out, err);

    ClassDatabase db;
    // The key commands migrate too, so a key can be issued before the service has first been
    // started.
    if (!db.connect(url, error) || !db.migrate(error)) {
        err << "dalawa sync-server: " << printableText(error) << "\n";
        return 1;
    }
    if (sub == "enroll") {
        const std::optional<std::string> key = db.issueKey(label, error);
        if (!key) {
            err << "dalawa sync-server: " << printableText(error) << "\n";
            return 1;
        }
        // The key is shown once, here, and kept nowhere but as its hash.
        out << "Device key" << (label.empty() ? "" : " for " + printableText(label)) << ": " << *key << "\n"
            << "Type it in the device's grown-ups' corner, with this server's address. It works for one device.\n";
        return 0;
    }
    if (sub == "devices") {
        std::vector<ClassDatabase::DeviceKey> keys;
        if (!db.devices(keys, error)) {
            err << "dalawa sync-server: " << printableText(error) << "\n";
            return 1;
        }
        if (keys.empty()) out << "No key has been issued yet.\n";
        // One line per key with tabs between the parts; the revoked part appears only when there
        // is such a time.
        for (const auto& k : keys)
            out << (k.label.empty() ? "(no label)" : printableText(k.label)) << "\tissued " << k.issuedAt << "\t"
                << (k.deviceId.empty() ? "not used yet" : "device " + printableText(k.deviceId) + " since " + k.enrolledAt)
                << (k.revokedAt.empty() ? "" : "\trevoked " + k.revokedAt) << "\n";
        return 0;
    }
    // Negative means the database failed, otherwise it is the number of keys revoked, which can
    // exceed 1.
    const int n = db.revoke(target, error);
    if (n < 0) {
        err << "dalawa sync-server: " << printableText(error) << "\n";
        return 1;
    }
    // A name that matches nothing exits with 1, so a mistyped label does not pass for a revoked
    // key.
    if (n == 0) {
        err << "dalawa sync-server: no key in use has the device id or label \"" << printableText(target) << "\"\n";
        return 1;
    }
    out << "Revoked " << n << " key" << (n == 1 ? "" : "s") << "; rows from that device are refused from now on\n";
    return 0;
}

}  // namespace dalawa::app
