// The class sync against a real PostgreSQL server and the real `dalawa sync-server` process:
// many devices at once, the service killed mid-send, the database restarted, rows sent twice, a
// wrong clock, keys refused. Afterwards every row is stored once and the class report is the sum
// of the devices' own reports.
//
// The server comes from DALAWA_PG_URL (`bash tools/pg.sh start DIR` prints one) and, for the
// restart, DALAWA_PG_DIR. Without them the tests skip, except in CI, where they must run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <optional>
#include <set>
#include <mutex>
#include <thread>

#include "app/ClassDatabase.h"
#include "app/SyncServer.h"
#include "core/Journal.h"
#include "core/JournalReport.h"
#include "core/SyncClient.h"
#include "platform/Log.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;
using app::ClassDatabase;

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

bool inCi() { return env("CI") != nullptr; }

// The URL of the test server, or skips (fails in CI) with the reason.
#define REQUIRE_SERVER_ENV(name, why)                                              \
    do {                                                                           \
        if (!env(name)) {                                                          \
            if (inCi()) FAIL() << name " is not set in CI: " why;                  \
            GTEST_SKIP() << "no PostgreSQL server for this test (" why "); set " name; \
        }                                                                          \
    } while (0)

// A running `dalawa sync-server`, started and killed by the test.
class SyncServerProcess {
public:
    ~SyncServerProcess() { kill(); }

    // Starts it on port (0: any free port, then kept for restarts); false when it did not come up.
    bool start(const std::string& databaseUrl, int port = 0) {
        int pipeFd[2];
        if (::pipe(pipeFd) != 0) return false;
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeFd[1], 1);
            ::dup2(pipeFd[1], 2);
            ::close(pipeFd[0]);
            ::execl(DALAWA_BINARY, DALAWA_BINARY, "sync-server", "--database", databaseUrl.c_str(), "--listen",
                    listen.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFd[1]);
        out_ = pipeFd[0];
        const std::regex listening(R"(Listening on 127\.0\.0\.1:(\d+))");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) continue;
            char buf[512];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return false;
            output_.append(buf, static_cast<std::size_t>(n));
            std::smatch m;
            if (std::regex_search(output_, m, listening)) {
                port_ = std::stoi(m[1]);
                return true;
            }
        }
        return false;
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        drain();
        ::close(out_);
        out_ = -1;
    }
    // Everything it printed so far.
    const std::string& output() {
        drain();
        return output_;
    }
    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void drain() {
        if (out_ < 0) return;
        pollfd p{out_, POLLIN, 0};
        char buf[4096];
        while (::poll(&p, 1, 0) > 0) {
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) break;
            output_.append(buf, static_cast<std::size_t>(n));
        }
    }
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    std::string output_;
};

// One simulated device: its own data folder and journal, and its enrolled settings.
struct Device {
    fs::path folder;
    SyncSettings settings;
    std::unique_ptr<SyncClient> client;
    long long rows = 0;

    SyncClient::Status send() { return client->sendPending(); }
};

class ClassSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_SERVER_ENV("DALAWA_PG_URL", "the class sync tests need a server");
        logs_ = std::make_unique<rt::LogCapture>();
        // A database of this test's own, so nothing another run left can count.
        PGconn* admin = PQconnectdb(env("DALAWA_PG_URL"));
        ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << "DALAWA_PG_URL does not reach a server: " << PQerrorMessage(admin);
        static int counter = 0;
        dbName_ = "dalawa_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        PGresult* r = PQexec(admin, ("CREATE DATABASE " + dbName_).c_str());
        ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(admin);
        PQclear(r);
        url_ = std::string("host=") + PQhost(admin) + " port=" + PQport(admin) + " user=" + PQuser(admin) +
               " dbname=" + dbName_;
        PQfinish(admin);
        // The journals write each row with a flush to the disk; in memory, 30 of them fill in seconds.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        root_ = base / ("dalawa-class-" + dbName_);
        fs::remove_all(root_);
        fs::create_directories(root_);
        ASSERT_TRUE(db_->connect(url_, error_)) << error_;
        ASSERT_TRUE(db_->migrate(error_)) << error_;
    }
    void TearDown() override {
        server_.kill();
        if (!dbName_.empty() && env("DALAWA_PG_URL")) {
            db_.reset();  // its connection would hold the database open
            PGconn* admin = PQconnectdb(env("DALAWA_PG_URL"));
            PQclear(PQexec(admin, ("DROP DATABASE IF EXISTS " + dbName_ + " WITH (FORCE)").c_str()));
            PQfinish(admin);
        }
        fs::remove_all(root_);
    }

    // A device that played lessons lessons of activities activities each (every third one left
    // unfinished, every fourth with a story it had to skip), enrolled with a key of its own.
    Device device(int n, int lessons, int activities) {
        Device d;
        d.folder = root_ / ("device-" + std::to_string(n));
        fs::create_directories(d.folder);
        Journal j(d.folder);
        double now = 0;
        j.setClock([&] { return now; });
        const std::string doc = "doc-" + std::to_string(n);
        for (int l = 0; l < lessons; ++l) {
            j.lessonStarted(doc, "Child <" + std::to_string(n) + ">", l % 2 == 0, 601 + l % 7);
            ++d.rows;
            for (int a = 0; a < activities; ++a) {
                j.activityEntered();
                now += 10 + n + a;
                j.activityCompleted(doc, "Scene" + std::to_string(a), "Slot", (n + a) % 3);
                ++d.rows;
            }
            if (l % 4 == 1) {
                j.activitySkipped(doc, "Story", "FAP9_3", "content slot FAP9_3 has no pages for lesson " + std::to_string(l));
                ++d.rows;
            }
            if (l % 3 == 2) {
                j.visitLeft(doc, "Scene0", LeftWith::Home, true);
            } else {
                j.lessonFiled(doc);
            }
            ++d.rows;
        }
        const std::optional<std::string> key = db_->issueKey("tablet " + std::to_string(n), error_);
        EXPECT_TRUE(key) << error_;
        d.settings = SyncSettings{server_.address(), key.value_or(""), j.deviceId()};
        d.client = std::make_unique<SyncClient>(d.folder, d.settings, makeHttpSyncTransport(d.settings, error_));
        return d;
    }

    long long storedRows() {
        JournalContents c;
        EXPECT_TRUE(db_->read(c, error_)) << error_;
        return static_cast<long long>(c.events.size());
    }

    // Every row of every device is in the database exactly once, and the class report is the sum
    // of the devices' own reports.
    void expectClassIsSumOf(const std::vector<Device>& devices) {
        JournalContents stored;
        ASSERT_TRUE(db_->read(stored, error_)) << error_;
        std::set<std::tuple<std::string, std::string, long long>> keys;
        for (const JournalEvent& e : stored.events) keys.insert({e.deviceId, e.documentId, e.id});
        EXPECT_EQ(keys.size(), stored.events.size());
        std::vector<ReportLesson> sum;
        long long rows = 0;
        for (const Device& d : devices) {
            JournalContents own;
            ASSERT_TRUE(Journal::read(d.folder, own, error_)) << error_;
            rows += static_cast<long long>(own.events.size());
            for (const JournalEvent& e : own.events)
                EXPECT_TRUE(keys.count({d.settings.deviceId, e.documentId, e.id})) << d.folder << " row " << e.id;
            for (ReportLesson& l : summarize(own)) sum.push_back(std::move(l));
        }
        EXPECT_EQ(static_cast<long long>(stored.events.size()), rows);
        std::sort(sum.begin(), sum.end(), [](const ReportLesson& a, const ReportLesson& b) {
            return std::tuple(a.documentId, !a.isFap, a.lessonIndex) < std::tuple(b.documentId, !b.isFap, b.lessonIndex);
        });
        EXPECT_EQ(formatClassReport(summarize(stored), ReportFormat::Csv, "db"), formatReport(sum, ReportFormat::Csv, "db"));
    }

    std::string url_, dbName_, error_;
    fs::path root_;
    std::optional<ClassDatabase> db_{std::in_place};
    SyncServerProcess server_;
    std::unique_ptr<rt::LogCapture> logs_;
};

TEST_F(ClassSyncTest, ThirtyDevicesSendingAtOnceStoreEveryRowOnce) {
    ASSERT_TRUE(server_.start(url_)) << server_.output();
    std::vector<Device> devices;
    for (int n = 0; n < 30; ++n) devices.push_back(device(n, 12, 6));  // 96 rows each
    std::vector<std::thread> threads;
    std::mutex errorsMutex;
    std::vector<std::string> errors;
    for (Device& d : devices)
        threads.emplace_back([&d, &errorsMutex, &errors] {
            // Twice over: the second pass finds nothing left and sends nothing. A send that the
            // loaded machine cuts short is tried again, as the client's timer does, at most twice.
            for (int pass = 0; pass < 4 && (pass < 2 || d.client->status().waiting > 0); ++pass) {
                const std::string error = d.send().lastError;
                if (error.empty()) continue;
                std::lock_guard<std::mutex> guard(errorsMutex);
                errors.push_back(error);
            }
        });
    for (std::thread& t : threads) t.join();
    std::string said;
    for (const std::string& e : errors) said += e + "\n";
    // Sixty sends at once: one or two may meet a full server, none may be refused for good.
    EXPECT_LE(errors.size(), 2u) << said;
    for (Device& d : devices) EXPECT_EQ(d.client->status().waiting, 0) << said;
    expectClassIsSumOf(devices);

    // The class report shows every child, with names escaped as on a device.
    JournalContents stored;
    ASSERT_TRUE(db_->read(stored, error_));
    const std::string html = formatClassReport(summarize(stored), ReportFormat::Html, db_->where());
    EXPECT_NE(html.find("Class view"), std::string::npos);
    EXPECT_NE(html.find("Child &lt;29&gt;"), std::string::npos);
    EXPECT_EQ(html.find("Child <29>"), std::string::npos);
}

TEST_F(ClassSyncTest, AServiceKilledMidSendLosesNothingAndStoresNothingTwice) {
    ASSERT_TRUE(server_.start(url_)) << server_.output();
    std::vector<Device> devices;
    devices.push_back(device(1, 200, 48));  // 10,000 rows: 20 batches
    Device& d = devices[0];
    std::thread sender([&] { d.send(); });
    // Killed once some batches are stored and before all of them are.
    while (storedRows() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int port = server_.port();
    server_.kill();
    sender.join();
    const SyncClient::Status cut = d.client->status();
    EXPECT_FALSE(cut.lastError.empty());
    EXPECT_GT(cut.waiting, 0);
    // While it is down the rows wait on the device.
    EXPECT_FALSE(d.send().lastError.empty());
    ASSERT_TRUE(server_.start(url_, port)) << server_.output();
    const SyncClient::Status done = d.send();
    EXPECT_EQ(done.lastError, "");
    EXPECT_EQ(done.waiting, 0);
    expectClassIsSumOf(devices);
}

TEST_F(ClassSyncTest, RowsSentTwiceAreStoredOnce) {
    ASSERT_TRUE(server_.start(url_)) << server_.output();
    std::vector<Device> devices;
    devices.push_back(device(2, 9, 4));
    Device& d = devices[0];
    EXPECT_EQ(d.send().waiting, 0);
    const long long stored = storedRows();
    EXPECT_EQ(stored, d.rows);
    // The answer was lost: the device sends everything again.
    sqlite3* journal = nullptr;
    ASSERT_EQ(sqlite3_open((d.folder / Journal::kFileName).c_str(), &journal), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(journal, "UPDATE events SET sent_at = NULL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(journal);
    const SyncClient::Status again = d.send();
    EXPECT_EQ(again.lastError, "");
    EXPECT_EQ(again.waiting, 0);
    EXPECT_EQ(storedRows(), stored);
    // The same batch straight to the service twice at once.
    SyncBatch batch;
    JournalOutbox outbox(d.folder);
    ASSERT_TRUE(sqlite3_open((d.folder / Journal::kFileName).c_str(), &journal) == SQLITE_OK);
    sqlite3_exec(journal, "UPDATE events SET sent_at = NULL", nullptr, nullptr, nullptr);
    sqlite3_close(journal);
    ASSERT_TRUE(outbox.next(100, batch, error_)) << error_;
    const std::string body = syncBatchJson(d.settings.deviceId, batch);
    std::vector<std::thread> twice;
    for (int i = 0; i < 2; ++i)
        twice.emplace_back([&] {
            auto t = makeHttpSyncTransport(d.settings, error_);
            EXPECT_EQ(t->send(body).outcome, SyncReply::Outcome::Stored);
        });
    for (auto& t : twice) t.join();
    expectClassIsSumOf(devices);
    // A skipped activity reaches the class with its reason, so a teacher sees what was missing.
    JournalContents classRows;
    ASSERT_TRUE(db_->read(classRows, error_)) << error_;
    std::vector<std::string> skipped;
    for (const JournalEvent& e : classRows.events)
        if (e.kind == "activity_skipped") skipped.push_back(e.scene + " " + e.slot + ": " + e.reason);
    EXPECT_EQ(skipped, (std::vector<std::string>{"Story FAP9_3: content slot FAP9_3 has no pages for lesson 1",
                                                 "Story FAP9_3: content slot FAP9_3 has no pages for lesson 5"}));
}

TEST_F(ClassSyncTest, ADeviceWithAWrongClockIsStoredAsItSaysAndCountedOnce) {
    ASSERT_TRUE(server_.start(url_)) << server_.output();
    std::vector<Device> devices;
    devices.push_back(device(3, 6, 3));
    devices.push_back(device(4, 6, 3));
    // One tablet thinks it is 1970, the other 2099; their rows interleave with nobody's.
    for (const auto& [n, at] : {std::pair{0, "1970-01-01T00:00:07Z"}, std::pair{1, "2099-12-31T23:59:59Z"}}) {
        sqlite3* journal = nullptr;
        ASSERT_EQ(sqlite3_open((devices[static_cast<std::size_t>(n)].folder / Journal::kFileName).c_str(), &journal),
                  SQLITE_OK);
        const std::string sql = std::string("UPDATE events SET at = '") + at + "'";
        ASSERT_EQ(sqlite3_exec(journal, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(journal);
    }
    for (Device& d : devices) EXPECT_EQ(d.send().lastError, "");
    expectClassIsSumOf(devices);
}

TEST_F(ClassSyncTest, TheDatabaseRestartedUnderTheServiceLosesNothing) {
    REQUIRE_SERVER_ENV("DALAWA_PG_DIR", "restarting the database needs the folder of tools/pg.sh");
    ASSERT_TRUE(server_.start(url_)) << server_.output();
    std::vector<Device> devices;
    devices.push_back(device(5, 20, 10));
    devices.push_back(device(6, 20, 10));
    EXPECT_EQ(devices[0].send().waiting, 0);
    const std::string restart = std::string("bash '") + DALAWA_SOURCE_DIR + "/tools/pg.sh' restart '" +
                                env("DALAWA_PG_DIR") + "'";
    ASSERT_EQ(std::system(restart.c_str()), 0);
    ASSERT_TRUE(db_->connect(url_, error_)) << error_;
    // The service's kept connections died with the database: it reconnects within the request.
    const SyncClient::Status s = devices[1].send();
    EXPECT_EQ(s.lastError, "");
    EXPECT_EQ(s.waiting, 0);
    expectClassIsSumOf(devices);
}

TEST_F(ClassSyncTest, UnknownRevokedAndBorrowedKeysAreRefusedAndNeverLogged) {
    ASSERT_TRUE(server_.start(url_)) << server_.output();
    std::vector<Device> devices;
    devices.push_back(device(7, 3, 2));
    devices.push_back(device(8, 3, 2));
    Device& a = devices[0];
    Device& b = devices[1];

    // A key nobody issued.
    SyncSettings forged = a.settings;
    forged.key = "AAAABBBBCCCCDDDDEEEE";
    SyncClient forger(a.folder, forged, makeHttpSyncTransport(forged, error_));
    SyncClient::Status s = forger.sendPending();
    EXPECT_TRUE(s.refused);
    EXPECT_EQ(storedRows(), 0);

    // The first device to use a key owns it; another device with the same key is refused.
    EXPECT_EQ(a.send().waiting, 0);
    SyncSettings borrowed = b.settings;
    borrowed.key = a.settings.key;
    SyncClient borrower(b.folder, borrowed, makeHttpSyncTransport(borrowed, error_));
    EXPECT_TRUE(borrower.sendPending().refused);
    EXPECT_EQ(storedRows(), a.rows);

    // Revoked: refused from then on, and the rows wait on the device.
    ASSERT_EQ(db_->revoke(a.settings.deviceId, error_), 1) << error_;
    {
        Journal j(a.folder);
        j.lessonStarted("doc-7", "Child 7", true, 601);
    }
    s = a.send();
    EXPECT_TRUE(s.refused);
    EXPECT_EQ(s.waiting, 1);
    EXPECT_EQ(storedRows(), a.rows);

    // The keys are kept as hashes only, and the service printed none of them.
    PGconn* c = PQconnectdb(url_.c_str());
    PGresult* r = PQexec(c, "SELECT count(*) FROM device_keys WHERE position(convert_to('AAAA', 'UTF8') in key_hash) > 0");
    PQclear(r);
    r = PQexec(c, "SELECT encode(key_hash, 'escape') FROM device_keys");
    for (int i = 0; i < PQntuples(r); ++i) {
        for (const Device* d : {&a, &b}) {
            EXPECT_EQ(std::string(PQgetvalue(r, i, 0)).find(normalizeSyncKey(d->settings.key)), std::string::npos);
        }
    }
    PQclear(r);
    PQfinish(c);
    for (const Device* d : {&a, &b}) {
        EXPECT_EQ(server_.output().find(d->settings.key), std::string::npos);
        EXPECT_EQ(server_.output().find(normalizeSyncKey(d->settings.key)), std::string::npos);
    }
}

// The browser build sends from a page whose origin is not the service's: the browser's preflight is
// answered, and every answer is readable by the page, a refusal too.
TEST_F(ClassSyncTest, APageFromAnotherOriginMaySendAndReadTheAnswer) {
    ASSERT_TRUE(server_.start(url_)) << server_.output();
    httplib::Client c(server_.address());
    const httplib::Result pre = c.Options("/v1/rows", {{"Origin", "http://tablets.school.example"},
                                                       {"Access-Control-Request-Method", "POST"},
                                                       {"Access-Control-Request-Headers", "authorization,content-type"}});
    ASSERT_TRUE(pre) << httplib::to_string(pre.error());
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    const httplib::Result refused =
        c.Post("/v1/rows", {{"Origin", "http://tablets.school.example"}, {"Authorization", "Bearer AAAABBBBCCCCDDDD"}},
               syncBatchJson("device-0001", {}), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "*");
}

// A class database of the first schema, holding rows, takes skipped activities once migrated and
// keeps every row it had.
TEST_F(ClassSyncTest, ADatabaseOfTheFirstSchemaKeepsItsRowsAndTakesSkippedActivities) {
    PGconn* c = PQconnectdb(url_.c_str());
    PQclear(PQexec(c, "DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
    PQfinish(c);
    ClassDatabase old;
    ASSERT_TRUE(old.connect(url_, error_)) << error_;
    ASSERT_TRUE(old.migrate(error_, 1)) << error_;
    c = PQconnectdb(url_.c_str());
    PGresult* r = PQexec(c,
                         "INSERT INTO events(device_id, document_id, id, run, at, kind, is_fap, lesson_index, scene, slot, "
                         "seconds, wrong_answers) VALUES ('device-1', 'doc', 1, 1, '2026-12-01T10:00:00Z', "
                         "'activity_completed', true, 9, 'Story', 'FAP9_1', 12.5, 2)");
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    r = PQexec(c, "INSERT INTO events(device_id, document_id, id, run, at, kind, is_fap, lesson_index) VALUES "
                  "('device-1', 'doc', 2, 1, 'x', 'activity_skipped', true, 9)");
    EXPECT_NE(PQresultStatus(r), PGRES_COMMAND_OK);  // the first schema knows no skipped kind
    PQclear(r);
    PQfinish(c);

    ASSERT_TRUE(old.migrate(error_)) << error_;
    const std::optional<std::string> key = old.issueKey("tablet", error_);
    ASSERT_TRUE(key) << error_;
    const ClassDatabase::StoreResult stored = old.store(
        *key, "device-1", "[]",
        R"([{"id": 2, "document_id": "doc", "run": 1, "at": "2026-12-01T10:01:00Z", "kind": "activity_skipped",
             "is_fap": true, "lesson_index": 9, "scene": "Story", "slot": "FAP9_3", "seconds": null,
             "wrong_answers": null, "left_with": null, "reason": "content slot FAP9_3 has no pages"}])");
    EXPECT_EQ(stored.outcome, ClassDatabase::StoreOutcome::Stored) << stored.error;
    JournalContents all;
    ASSERT_TRUE(old.read(all, error_)) << error_;
    ASSERT_EQ(all.events.size(), 2u);
    EXPECT_EQ(all.events[0].kind, "activity_completed");
    EXPECT_EQ(all.events[0].wrongAnswers, 2);
    EXPECT_EQ(all.events[0].reason, "");
    EXPECT_EQ(all.events[1].kind, "activity_skipped");
    EXPECT_EQ(all.events[1].reason, "content slot FAP9_3 has no pages");
}

TEST_F(ClassSyncTest, MigratingAgainChangesNothingAndANewerSchemaIsRefused) {
    ASSERT_TRUE(db_->migrate(error_)) << error_;
    ClassDatabase other;
    ASSERT_TRUE(other.connect(url_, error_));
    ASSERT_TRUE(other.migrate(error_)) << error_;
    PGconn* c = PQconnectdb(url_.c_str());
    PGresult* r = PQexec(c, "SELECT count(*) FROM dalawa_schema");
    EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), std::to_string(ClassDatabase::kSchemaVersion));
    PQclear(r);
    PQclear(PQexec(c, "INSERT INTO dalawa_schema(version) VALUES (99)"));
    PQfinish(c);
    EXPECT_FALSE(other.migrate(error_));
    EXPECT_NE(error_.find("newer dalawa"), std::string::npos) << error_;
}

}  // namespace
}  // namespace dalawa::testing

namespace dalawa::testing {
namespace {

// What the service accepts from a device before any of it reaches the database (no server needed).
TEST(SyncBatchCheck, KeepsOnlyTheExpectedFieldsAndRefusesBadBatchesWithAReason) {
    const std::string row =
        R"({"id": 7, "document_id": "doc", "run": 7, "at": "2026-12-01T10:00:00Z", "kind": "lesson_filed",
            "is_fap": true, "lesson_index": 601, "scene": "", "slot": "", "seconds": 12.5, "wrong_answers": null,
            "left_with": null, "reason": "a reason", "extra": "dropped"})";
    std::string device, players, rows, error;
    ASSERT_TRUE(app::checkBatch(R"({"device": "device-1", "players": [{"document_id": "doc", "full_name": "Ana"}], "rows": [)" +
                                    row + "]}",
                                device, players, rows, error))
        << error;
    EXPECT_EQ(device, "device-1");
    EXPECT_EQ(rows.find("extra"), std::string::npos);
    EXPECT_NE(rows.find("\"seconds\":12.5"), std::string::npos);
    EXPECT_NE(rows.find("\"reason\":\"a reason\""), std::string::npos);

    const struct {
        std::string body;
        const char* reason;
    } bad[] = {
        {"not json", "not a JSON object"},
        {R"({"device": "short", "players": [], "rows": []})", "device id"},
        {R"({"device": "device-1", "players": {}, "rows": []})", "arrays"},
        {R"({"device": "device-1", "players": [{"document_id": 3}], "rows": []})", "a player is"},
        {R"({"device": "device-1", "players": [], "rows": [{"id": 0}]})", "row 1: \"id\""},
        {R"({"device": "device-1", "players": [], "rows": [{"id": 1, "run": 1, "lesson_index": 1, "document_id": "d",
             "at": "x", "kind": "k", "is_fap": 1}]})", "is_fap"},
        {R"({"device": "device-1", "players": [], "rows": [{"id": 1, "run": 1, "lesson_index": 1, "document_id": "d",
             "at": "x", "kind": "k", "is_fap": false, "seconds": "12"}]})", "seconds"},
        {R"({"device": "device-1", "players": [], "rows": [{"id": 1, "run": 1, "lesson_index": 1, "document_id": ")" +
             std::string(500, 'x') + R"(", "at": "x", "kind": "k", "is_fap": false}]})", "document_id"},
        {R"({"device": "device-1", "players": [], "rows": [{"id": 1, "run": 1, "lesson_index": 1, "document_id": "d",
             "at": "x", "kind": "k", "is_fap": false, "reason": ")" + std::string(kMaxReasonBytes + 1, 'x') + R"("}]})", "reason"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(app::checkBatch(b.body, device, players, rows, error)) << b.body;
        EXPECT_NE(error.find(b.reason), std::string::npos) << b.body << " -> " << error;
    }
}

}  // namespace
}  // namespace dalawa::testing
