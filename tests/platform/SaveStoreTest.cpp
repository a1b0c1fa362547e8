// The keyed save store: round trips, other keys kept, damaged, deep and not regular files, escaping
// paths and links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SaveStore.h"

using namespace dalawa::rt;
namespace fs = std::filesystem;

namespace {

// The smaller record, kept in a list by StorePlayer to test nesting. The tests fill it with braces
// as {"FAP6_1", 0.31f}, so the order of the fields matters.
struct StoreVisit {
    DALAWA_PLAIN(StoreVisit)
    std::string sessionName;
    float sessionDuration = 0;
};
void StoreVisit::reflect(TypeBuilder<StoreVisit>& t) {
    // The names given here are the keys in the saved JSON, so they have to match what the tests
    // write by hand.
    t.field("sessionName", &StoreVisit::sessionName);
    t.field("sessionDuration", &StoreVisit::sessionDuration);
}

// A list of records beside a plain string, so one round trip covers both nesting and simple
// fields.
struct StorePlayer {
    DALAWA_PLAIN(StorePlayer)
    std::vector<StoreVisit> visits;
    std::string documentId;
};
void StorePlayer::reflect(TypeBuilder<StorePlayer>& t) {
    t.field("visits", &StorePlayer::visits);
    t.field("documentId", &StorePlayer::documentId);
}

// Gives each test an empty data folder, base_, one level below a root_ that is removed as a whole.
// Tests can then put files outside the data folder, or try to escape to there, and still be
// cleaned up.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        root_ = fs::temp_directory_path() / ("dalawa-savestore-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left after a crash.
        fs::remove_all(root_);
        base_ = root_ / "data";
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // A failed read is reported as a test failure but does not stop the test, which goes on with
    // whatever text came back.
    std::string text(const fs::path& file) {
        std::string out, error;
        EXPECT_TRUE(readFile(file, out, error)) << error;
        return out;
    }
    void write(const fs::path& file, const std::string& bytes) {
        std::string error;
        // ASSERT returns from this helper alone, so the calling test carries on after a failed
        // write.
        ASSERT_TRUE(writeFileAtomic(file, bytes, error)) << error;
    }
    fs::path root_, base_;
};

TEST_F(SaveStoreTest, RecordRoundTrip) {
    SaveStore store(base_);
    StorePlayer p;
    p.documentId = "8f14e45f";
    p.visits = {{"FAP6_1", 0.31f}, {"FAP6_2", 12.5f}};
    EXPECT_FALSE(store.exists("pelkoSave/guest.json"));
    ASSERT_TRUE(store.saveRecord("pelkoSave/guest.json", "data", p));
    EXPECT_TRUE(store.exists("pelkoSave/guest.json"));
    EXPECT_TRUE(store.hasKey("pelkoSave/guest.json", "data"));
    EXPECT_FALSE(store.hasKey("pelkoSave/guest.json", "other"));

    StorePlayer back;
    // A second store on the same folder, so the record has to come from disk and not from anything
    // the first store may hold.
    ASSERT_TRUE(SaveStore(base_).loadRecord("pelkoSave/guest.json", "data", back));
    EXPECT_EQ(back.documentId, "8f14e45f");
    ASSERT_EQ(back.visits.size(), 2u);
    EXPECT_EQ(back.visits[0].sessionName, "FAP6_1");
    // Exact equality is meant: a float must come back from its JSON text as the same value.
    EXPECT_EQ(back.visits[0].sessionDuration, 0.31f);
    EXPECT_EQ(back.visits[1].sessionDuration, 12.5f);

    // A missing key or file, or a record of the wrong shape: false, logged, out untouched.
    LogCapture log;
    StorePlayer untouched;
    untouched.documentId = "keep";
    EXPECT_FALSE(store.loadRecord("pelkoSave/guest.json", "nothing", untouched));
    EXPECT_FALSE(store.loadRecord("pelkoSave/nobody.json", "data", untouched));
    // A number where the record expects a string. The key exists and is valid JSON, so the failure
    // has to come from matching it to the record, and the log names the field.
    ASSERT_TRUE(store.save("pelkoSave/guest.json", "wrong", Json{{"documentId", 5}}));
    EXPECT_FALSE(store.loadRecord("pelkoSave/guest.json", "wrong", untouched));
    EXPECT_EQ(untouched.documentId, "keep");
    EXPECT_TRUE(log.containsError("no key \"nothing\""));
    EXPECT_TRUE(log.containsError("nobody.json"));
    EXPECT_TRUE(log.containsError("documentId"));
}

TEST_F(SaveStoreTest, SavingAKeyKeepsTheOthers) {
    SaveStore store(base_);
    ASSERT_TRUE(store.save("s.json", "a", Json{{"n", 1}}));
    ASSERT_TRUE(store.save("s.json", "b", Json::array({1, 2})));
    ASSERT_TRUE(store.save("s.json", "a", "replaced"));
    EXPECT_EQ(store.load("s.json", "a"), Json("replaced"));
    EXPECT_EQ(store.load("s.json", "b"), Json::array({1, 2}));
    // The whole text is compared, so order counts too: a replaced key stays in its place and does
    // not move to the end.
    EXPECT_EQ(text(base_ / "s.json"), R"({"a":"replaced","b":[1,2]})");

    // Nesting within the depth limit is kept as it was.
    const std::string deep = std::string(400, '[') + std::string(400, ']');
    // The nested value sits under a key the store is not asked about. It has to be parsed and
    // written back unchanged when data is added after it.
    write(base_ / "deep.json", "{\"other\":" + deep + "}");
    ASSERT_TRUE(store.save("deep.json", "data", 1));
    EXPECT_EQ(text(base_ / "deep.json"), "{\"other\":" + deep + ",\"data\":1}");
}

TEST_F(SaveStoreTest, DamagedFileIsRefusedLeftAloneThenMovedAsideBySave) {
    const fs::path file = base_ / "pelkoSave" / "guest.json";
    // Nested too deep before or inside the key: the store could not keep the other keys safely.
    const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
    // In order: cut off inside a string, empty, valid JSON that is not an object, nested too deep
    // outside and then inside the wanted key, and bytes that are no JSON. The fourth shows that a
    // readable key does not rescue a file whose other keys cannot be kept.
    const std::vector<std::string> damaged = {R"({"data": {"documentId": "ab)", "", "[1, 2]",
                                              "{\"other\": " + tooDeep + ", \"data\": {}}", "{\"data\": " + tooDeep + "}",
                                              "\x01\x02 not json"};
    for (const std::string& bytes : damaged) {
        // Starts each case without the file set aside by the one before, so the expected name is
        // .unreadable each time. The last case's file stays for the checks after the loop.
        fs::remove_all(base_);
        std::string error;
        ASSERT_TRUE(writeFileAtomic(file, bytes, error)) << error;
        SaveStore store(base_);
        {
            LogCapture log;
            EXPECT_FALSE(store.load("pelkoSave/guest.json", "data").has_value());
            EXPECT_FALSE(store.hasKey("pelkoSave/guest.json", "data"));
            StorePlayer p;
            EXPECT_FALSE(store.loadRecord("pelkoSave/guest.json", "data", p));
            EXPECT_TRUE(log.containsError(file.string())) << bytes;
        }
        // Three failed reads later the file is unchanged byte for byte. Reading reports damage and
        // moves nothing.
        EXPECT_EQ(text(file), bytes);

        LogCapture log;
        // Saving succeeds despite the damage: the old bytes go to .unreadable, and a new file is
        // begun with this key alone.
        ASSERT_TRUE(store.save("pelkoSave/guest.json", "data", Json{{"documentId", "new"}}));
        EXPECT_EQ(text(fs::path(file.string() + ".unreadable")), bytes);
        EXPECT_EQ(store.load("pelkoSave/guest.json", "data"), (Json{{"documentId", "new"}}));
        EXPECT_TRUE(log.containsError("guest.json.unreadable"));
    }

    // A second damaged file does not overwrite the first one kept aside.
    std::string error;
    ASSERT_TRUE(writeFileAtomic(file, "{broken again", error));
    SaveStore store(base_);
    ASSERT_TRUE(store.save("pelkoSave/guest.json", "data", 1));
    // The first file set aside still holds the last case's bytes, and the new one gets the next
    // free name, .unreadable.1.
    EXPECT_EQ(text(fs::path(file.string() + ".unreadable")), damaged.back());
    EXPECT_EQ(text(fs::path(file.string() + ".unreadable.1")), "{broken again");

    // Nor does the hundred and first.
    for (int n = 2; n < 100; ++n) write(fs::path(file.string() + ".unreadable." + std::to_string(n)), "old");
    write(file, "{broken once more");
    ASSERT_TRUE(store.save("pelkoSave/guest.json", "data", 1));
    EXPECT_EQ(text(fs::path(file.string() + ".unreadable.99")), "old");
    EXPECT_EQ(text(fs::path(file.string() + ".unreadable.100")), "{broken once more");
}

TEST_F(SaveStoreTest, OnlyRegularFilesInsideTheDataFolderAreRead) {
    SaveStore store(base_);
    fs::create_directories(base_ / "pelkoSave");
    // A named pipe: opening it to read would wait for a writer for ever.
    ASSERT_EQ(::mkfifo((base_ / "pelkoSave" / "pipe.json").c_str(), 0600), 0);
    {
        LogCapture log;
        EXPECT_FALSE(store.load("pelkoSave/pipe.json", "data").has_value());
        EXPECT_FALSE(store.hasKey("pelkoSave/pipe.json", "data"));
        EXPECT_FALSE(store.exists("pelkoSave/pipe.json"));
        EXPECT_TRUE(log.containsError("pipe.json is not a regular file"));
    }
    // Moving the pipe aside needs no opening, so the save cannot hang on it.
    ASSERT_TRUE(store.save("pelkoSave/pipe.json", "data", 1));  // moved aside like any unreadable file
    EXPECT_TRUE(fs::is_fifo(base_ / "pelkoSave" / "pipe.json.unreadable"));
    EXPECT_EQ(store.load("pelkoSave/pipe.json", "data"), Json(1));

    // Links that lead out of the data folder: to a device, and a linked folder.
    fs::create_directories(root_ / "outside");
    write(root_ / "outside" / "guest.json", R"({"data": "outside"})");
    // Reading this device never reaches an end, so the link has to be refused before any read.
    fs::create_symlink("/dev/zero", base_ / "pelkoSave" / "zero.json");
    fs::create_directory_symlink(root_ / "outside", base_ / "linked");
    // The last path names a file that does not exist yet, so the check has to follow the linked
    // folder and not just the file itself. Otherwise the save would create it outside.
    for (const char* path : {"pelkoSave/zero.json", "linked/guest.json", "linked/new.json"}) {
        LogCapture log;
        EXPECT_FALSE(store.load(path, "data").has_value()) << path;
        EXPECT_FALSE(store.save(path, "data", 2)) << path;
        EXPECT_FALSE(store.exists(path)) << path;
        EXPECT_FALSE(store.hasKey(path, "data")) << path;
        EXPECT_TRUE(log.containsError("leads outside the data folder")) << path;
    }
    // Refused saves must leave the linked file as it was, with its original spacing, and must not
    // move it aside either.
    EXPECT_EQ(text(root_ / "outside" / "guest.json"), R"({"data": "outside"})");
    EXPECT_FALSE(fs::exists(root_ / "outside" / "new.json"));

    // A link that stays inside is followed.
    fs::create_directory_symlink(base_ / "pelkoSave", base_ / "alias");
    // The value saved as pipe.json earlier in this test, now reached through the link.
    EXPECT_EQ(store.load("alias/pipe.json", "data"), Json(1));
}

TEST_F(SaveStoreTest, EscapingPathIsRefusedAndNothingIsWritten) {
    SaveStore store(base_);
    // Climbing out directly, climbing out after going down a folder, an absolute path, a
    // backslash, and an empty path. Four of them name a file, but all five must give the same
    // refusal.
    for (const char* path : {"../escape.json", "pelkoSave/../../escape.json", "/tmp/escape.json", "a\\b.json", ""}) {
        LogCapture log;
        EXPECT_FALSE(store.save(path, "data", 1)) << path;
        EXPECT_FALSE(store.load(path, "data").has_value()) << path;
        EXPECT_FALSE(store.exists(path)) << path;
        EXPECT_FALSE(store.hasKey(path, "data")) << path;
        EXPECT_TRUE(log.containsError("Refused save file path")) << path;
    }
    // Both climbing paths would land here, one level above the data folder.
    EXPECT_FALSE(fs::exists(root_ / "escape.json"));
    // The folder is still empty, so not even pelkoSave was created on the way to refusing the
    // second path.
    EXPECT_TRUE(fs::is_empty(base_));
}

}  // namespace
