// The sync client without a server: what it sends, when it marks rows sent, the settings it keeps.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>
#include <nlohmann/json.hpp>

#include "core/Journal.h"
#include "core/SyncClient.h"
#include "platform/Log.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A service that answers as told and keeps the batches it was sent.
class FakeTransport final : public SyncTransport {
public:
    std::vector<json>* sent;
    std::vector<SyncReply::Outcome> answers;  // one per call; Stored after the list runs out
    explicit FakeTransport(std::vector<json>* s) : sent(s) {}
    SyncReply send(const std::string& body) override {
        sent->push_back(json::parse(body));
        SyncReply r;
        r.outcome = answers.empty() ? SyncReply::Outcome::Stored : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        if (r.outcome != SyncReply::Outcome::Stored) r.error = "no";
        return r;
    }
};

class SyncClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dalawa-sync-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logs_ = std::make_unique<rt::LogCapture>();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A lesson of n activities: n + 2 rows.
    void play(Journal& j, const std::string& doc, int lesson, int activities) {
        j.lessonStarted(doc, "Child " + doc, true, lesson);
        for (int i = 0; i < activities; ++i) {
            j.activityEntered();
            j.activityCompleted(doc, "Scene" + std::to_string(i), "Slot", i % 3);
        }
        j.lessonFiled(doc);
    }
    std::unique_ptr<SyncClient> client(FakeTransport*& fake) {
        auto t = std::make_unique<FakeTransport>(&sent_);
        fake = t.get();
        return std::make_unique<SyncClient>(dir_, SyncSettings{"http://127.0.0.1:1", "KEY", "device-1"}, std::move(t));
    }
    fs::path dir_;
    std::unique_ptr<rt::LogCapture> logs_;
    std::vector<json> sent_;
};

TEST_F(SyncClientTest, SendsEveryRowOnceInBatchesAndMarksThemOnlyWhenStored) {
    {
        Journal j(dir_);
        for (int lesson = 0; lesson < 12; ++lesson) play(j, "doc-a", 600 + lesson, 48);  // 600 rows
    }
    FakeTransport* fake = nullptr;
    auto c = client(fake);
    fake->answers = {SyncReply::Outcome::Stored, SyncReply::Outcome::Failed};
    SyncClient::Status s = c->sendPending();
    EXPECT_EQ(s.sent, SyncClient::kBatchRows);
    EXPECT_EQ(s.waiting, 600 - SyncClient::kBatchRows);
    EXPECT_FALSE(s.lastError.empty());
    EXPECT_FALSE(s.refused);
    // The failed batch goes again, whole, and nothing else is left.
    s = c->sendPending();
    EXPECT_EQ(s.waiting, 0);
    EXPECT_TRUE(s.lastError.empty());
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[1]["rows"], sent_[2]["rows"]);
    std::set<long long> ids;
    for (std::size_t b : {0u, 2u})
        for (const json& r : sent_[b]["rows"]) EXPECT_TRUE(ids.insert(r["id"].get<long long>()).second);
    EXPECT_EQ(ids.size(), 600u);
    // The batch names the device the key was entered on, and the players its rows mention.
    EXPECT_EQ(sent_[0]["device"], "device-1");
    ASSERT_EQ(sent_[0]["players"].size(), 1u);
    EXPECT_EQ(sent_[0]["players"][0]["full_name"], "Child doc-a");
    const json& first = sent_[0]["rows"][0];
    EXPECT_EQ(first["kind"], "lesson_started");
    EXPECT_TRUE(first["seconds"].is_null());
    EXPECT_EQ(sent_[0]["rows"][1]["wrong_answers"], 0);
    // Nothing left: nothing sent.
    c->sendPending();
    EXPECT_EQ(sent_.size(), 3u);
}

TEST_F(SyncClientTest, ARefusedDeviceKeepsItsRowsAndSaysSo) {
    {
        Journal j(dir_);
        play(j, "doc-a", 601, 2);
    }
    FakeTransport* fake = nullptr;
    auto c = client(fake);
    fake->answers = {SyncReply::Outcome::Refused};
    const SyncClient::Status s = c->sendPending();
    EXPECT_TRUE(s.refused);
    EXPECT_EQ(s.sent, 0);
    EXPECT_EQ(s.waiting, 4);
}

TEST_F(SyncClientTest, RowsWrittenWhileTheThreadSendsAreSentLater) {
    Journal j(dir_);
    play(j, "doc-a", 601, 1);
    FakeTransport* fake = nullptr;
    auto c = client(fake);
    c->start(3600);  // only the first try and nudges
    play(j, "doc-b", 602, 1);
    // The thread may have sent before or after the second lesson; a nudge sends whatever is left.
    for (int i = 0; i < 2000 && c->status().waiting != 0; ++i) {
        c->nudge();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    c->stop();
    EXPECT_EQ(c->status().waiting, 0);
    EXPECT_EQ(c->status().sent, 6);
}

// A service that never answers until the send is cancelled.
class HangingTransport final : public SyncTransport {
public:
    std::mutex mutex;
    std::condition_variable changed;
    bool sending = false, cancelled = false;
    SyncReply send(const std::string&) override {
        std::unique_lock lock(mutex);
        sending = true;
        changed.notify_all();
        changed.wait(lock, [this] { return cancelled; });
        return SyncReply{SyncReply::Outcome::Failed, "cancelled"};
    }
    void cancel() override {
        std::lock_guard lock(mutex);
        cancelled = true;
        changed.notify_all();
    }
};

TEST_F(SyncClientTest, StoppingEndsASendUnderWayAndKeepsItsRows) {
    {
        Journal j(dir_);
        play(j, "doc-a", 601, 2);
    }
    auto owned = std::make_unique<HangingTransport>();
    HangingTransport* t = owned.get();
    SyncClient c(dir_, SyncSettings{"http://127.0.0.1:1", "KEY", "device-1"}, std::move(owned));
    c.start(3600);
    {
        std::unique_lock lock(t->mutex);
        t->changed.wait(lock, [t] { return t->sending; });
    }
    c.stop();  // returns only because the send was cancelled
    EXPECT_TRUE(t->cancelled);
    JournalOutbox outbox(dir_);
    EXPECT_EQ(outbox.unsentCount(), 4);
}

// A service the frame loop asks: each batch's answer comes after a few polls, as told.
class FakePolledTransport final : public PolledSyncTransport {
public:
    std::vector<json> sent;
    std::vector<json>* alsoTo = nullptr;  // kept by the test, for a transport the pump lets go
    std::vector<SyncReply::Outcome> answers;  // one per batch; Stored after the list runs out
    int pollsPerAnswer = 3;
    bool inFlight = false;
    int polls = 0;
    void begin(const std::string& body) override {
        EXPECT_FALSE(inFlight) << "a batch was begun while another was on its way";
        sent.push_back(json::parse(body));
        if (alsoTo) alsoTo->push_back(sent.back());
        inFlight = true;
        polls = 0;
    }
    std::optional<SyncReply> poll() override {
        if (!inFlight || ++polls < pollsPerAnswer) return std::nullopt;
        inFlight = false;
        SyncReply r;
        r.outcome = answers.empty() ? SyncReply::Outcome::Stored : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        if (r.outcome != SyncReply::Outcome::Stored) r.error = "no";
        return r;
    }
};

// The browser's client: the frames drive it, one batch on its way at a time, never waiting on it.
TEST_F(SyncClientTest, ThePumpSendsBatchByBatchFromTheFramesAndRetriesLater) {
    Journal j(dir_);
    for (int lesson = 0; lesson < 12; ++lesson) play(j, "doc-a", 600 + lesson, 48);  // 600 rows
    auto owned = std::make_unique<FakePolledTransport>();
    FakePolledTransport* t = owned.get();
    t->answers = {SyncReply::Outcome::Stored, SyncReply::Outcome::Failed};
    SyncPump pump(dir_, SyncSettings{"http://127.0.0.1:1", "KEY", "device-1"}, std::move(owned), 30);
    JournalOutbox outbox(dir_);

    double now = 100;
    pump.frame(now);  // the first frame begins the first batch
    ASSERT_EQ(t->sent.size(), 1u);
    EXPECT_TRUE(pump.sending());
    EXPECT_EQ(outbox.unsentCount(), 600);  // nothing is marked before the service answers
    for (int i = 0; i < 10 && t->sent.size() < 2; ++i) pump.frame(now += 0.016);
    ASSERT_EQ(t->sent.size(), 2u);  // stored: the next batch follows at once
    EXPECT_EQ(outbox.unsentCount(), 100);
    for (int i = 0; i < 10 && pump.sending(); ++i) pump.frame(now += 0.016);
    // The second failed: its rows wait, and nothing goes until the retry is due.
    EXPECT_FALSE(pump.sending());
    EXPECT_EQ(pump.status().sent, SyncClient::kBatchRows);
    EXPECT_EQ(pump.status().waiting, 100);
    EXPECT_EQ(pump.status().lastError, "no");
    pump.frame(now += 29);
    EXPECT_EQ(t->sent.size(), 2u);
    pump.frame(now += 1.1);
    ASSERT_EQ(t->sent.size(), 3u);
    EXPECT_EQ(t->sent[2]["rows"], t->sent[1]["rows"]);
    for (int i = 0; i < 10 && pump.sending(); ++i) pump.frame(now += 0.016);
    EXPECT_EQ(pump.status().waiting, 0);
    EXPECT_TRUE(pump.status().lastError.empty());

    // A new row and a nudge: sent at the next frame, without waiting for the retry.
    play(j, "doc-b", 650, 1);
    pump.nudge();
    pump.frame(now += 0.016);
    ASSERT_EQ(t->sent.size(), 4u);
    EXPECT_EQ(t->sent[3]["rows"].size(), 3u);
    for (int i = 0; i < 10 && pump.sending(); ++i) pump.frame(now += 0.016);
    EXPECT_EQ(outbox.unsentCount(), 0);
    EXPECT_EQ(pump.status().sent, 603);

    // Refused: the rows wait and the status says so.
    play(j, "doc-b", 651, 1);
    t->answers = {SyncReply::Outcome::Refused};
    pump.nudge();
    for (int i = 0; i < 10 && (i == 0 || pump.sending()); ++i) pump.frame(now += 0.016);
    EXPECT_TRUE(pump.status().refused);
    EXPECT_EQ(pump.status().waiting, 3);
}

TEST_F(SyncClientTest, ThePumpTakesNewSettingsOnceTheBatchOnItsWayIsAnswered) {
    Journal j(dir_);
    play(j, "doc-a", 601, 2);
    std::vector<json> toOld, toNew;
    auto first = std::make_unique<FakePolledTransport>();
    first->alsoTo = &toOld;
    SyncPump pump(dir_, SyncSettings{"http://127.0.0.1:1", "OLD", "device-1"}, std::move(first), 3600);
    pump.frame(1);
    ASSERT_TRUE(pump.sending());
    auto second = std::make_unique<FakePolledTransport>();
    second->alsoTo = &toNew;
    pump.replace(SyncSettings{"http://127.0.0.1:2", "NEW", "device-1"}, std::move(second));
    for (int i = 0; i < 10 && pump.sending(); ++i) pump.frame(1 + i);  // the old one's answer is still taken
    EXPECT_EQ(pump.status().waiting, 0);
    play(j, "doc-a", 602, 1);
    pump.frame(20);
    EXPECT_EQ(toOld.size(), 1u);
    ASSERT_EQ(toNew.size(), 1u);
    EXPECT_EQ(toNew[0]["rows"].size(), 3u);
}

TEST_F(SyncClientTest, AJournalOfTheFirstSchemaGetsItsSentMarksWhenTheAppOpensIt) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / Journal::kFileName).c_str(), &db), SQLITE_OK);
        const char* v1 = R"sql(
CREATE TABLE players(document_id TEXT PRIMARY KEY, full_name TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE events(id INTEGER PRIMARY KEY, device_id TEXT NOT NULL, document_id TEXT NOT NULL, run INTEGER NOT NULL,
  at TEXT NOT NULL, kind TEXT NOT NULL, is_fap INTEGER NOT NULL, lesson_index INTEGER NOT NULL,
  scene TEXT NOT NULL DEFAULT '', slot TEXT NOT NULL DEFAULT '', seconds REAL, wrong_answers INTEGER, left_with TEXT);
INSERT INTO events VALUES(1, 'dev-00001', 'doc-a', 1, '2026-12-01T10:00:00Z', 'lesson_started', 1, 601, '', '', NULL, NULL, NULL);
PRAGMA user_version = 1;)sql";
        ASSERT_EQ(sqlite3_exec(db, v1, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    FakeTransport* fake = nullptr;
    auto c = client(fake);
    EXPECT_EQ(c->sendPending().sent, 0);  // not migrated yet: nothing is touched
    { Journal j(dir_); }
    EXPECT_EQ(c->sendPending().sent, 1);
    JournalContents contents;
    std::string error;
    ASSERT_TRUE(Journal::read(dir_, contents, error)) << error;
    ASSERT_EQ(contents.events.size(), 1u);
    EXPECT_EQ(contents.events[0].documentId, "doc-a");
}

TEST_F(SyncClientTest, SettingsAreKeptForTheUserOnly) {
    std::string error;
    EXPECT_FALSE(loadSyncSettings(dir_, error));
    EXPECT_TRUE(error.empty());
    ASSERT_TRUE(saveSyncSettings(dir_, {"http://10.1.2.3:8750", "ABCD", "dev"}, error)) << error;
    const auto back = loadSyncSettings(dir_, error);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->address, "http://10.1.2.3:8750");
    EXPECT_EQ(back->key, "ABCD");
    EXPECT_EQ(back->deviceId, "dev");
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / SyncSettings::kFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::ofstream(dir_ / SyncSettings::kFileName) << "{\"address\": 3}";
    EXPECT_FALSE(loadSyncSettings(dir_, error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
}

TEST(SyncAddressTest, TypedAddressesAreNormalOrRefusedWithAReason) {
    const struct {
        const char* typed;
        const char* normal;  // null: refused
    } cases[] = {
        {"192.168.1.20:8750", "http://192.168.1.20:8750"},
        {" http://school.local:8750/ ", "http://school.local:8750"},
        {"school-server", "http://school-server"},
        {"https://school.local", nullptr},
        {"", nullptr},
        {"http://:8750", nullptr},
        {"school.local:0", nullptr},
        {"school.local:99999", nullptr},
        {"school.local/path?x", nullptr},
        {"a b", nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto got = normalizeSyncAddress(c.typed, error);
        if (c.normal) {
            ASSERT_TRUE(got) << c.typed << ": " << error;
            EXPECT_EQ(*got, c.normal);
        } else {
            EXPECT_FALSE(got) << c.typed;
            EXPECT_FALSE(error.empty()) << c.typed;
        }
    }
    EXPECT_EQ(normalizeSyncKey("abcd-efgh 2345"), "ABCDEFGH2345");
}

}  // namespace
}  // namespace dalawa::testing
