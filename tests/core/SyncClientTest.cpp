// The sync client without a server: what it sends, when it marks rows sent, the settings it keeps.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
