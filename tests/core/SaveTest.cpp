// Keyed save files of the player record.
#include <fstream>

#include "AppFixture.h"
#include "GameManagerTestAccess.h"
#include "platform/SaveStore.h"

namespace dalawa::testing {
namespace {

using SaveTest = AppFixture;

// The name is changed after the save, so reading "Ana" again proves that the load replaced the
// record in memory.
TEST_F(SaveTest, GuestSaveLoadsBack) {
    GameManagerTestAccess::playerData(gm()).fullName = "Ana";
    gm().SaveGame(true);
    ASSERT_TRUE(std::filesystem::exists(dataDir() / "pelkoSave" / "guest.json"));
    GameManagerTestAccess::playerData(gm()).fullName = "changed";
    EXPECT_TRUE(gm().CheckIfSaveFileExists("guest"));
    EXPECT_EQ(gm().playerData()->fullName, "Ana");
    EXPECT_FALSE(gm().CheckIfSaveFileExists("nobody"));
}

TEST_F(SaveTest, LoadedRecordIsWhatTheNextLessonEndWrites) {
    PlayerData saved("doc-123", "Ben", "s-9", "2026-01-01 08:00:00");
    // One CSP log is there before the load and one FAP lesson is played after it, so a size of 1
    // on each track shows the new log was added to the loaded record.
    saved.cspSesh.push_back(GameSessions(false, 1, {GameSession("Story", 2.5f)}));
    rt::SaveStore store(dataDir());
    ASSERT_TRUE(store.saveRecord("pelkoSave/doc-123.json", "data", saved));
    ASSERT_TRUE(gm().CheckIfSaveFileExists("doc-123"));
    EXPECT_EQ(gm().cspGameSessions().size(), 1u);
    startLesson(card(true, 21, {"MemoryGame"}));
    next();
    std::ifstream in(playerDataFile());
    // This file has the record's members at its top level, unlike the keyed save files, which hold
    // them under "data".
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["documentId"], "doc-123");
    EXPECT_EQ(j["fullName"], "Ben");
    EXPECT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"].size(), 1u);  // the loaded logs are kept
    // Saving as the player now uses the loaded document id.
    gm().SaveGame(false);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "pelkoSave" / "doc-123.json"));
}

TEST_F(SaveTest, IdsThatWouldLeaveTheSaveFolderAreRefused) {
    std::filesystem::create_directories(dataDir() / "x");
    for (const char* id : {"../../x", "a/b", "..", "", "/etc/passwd"}) {
        rt::LogCapture logs;
        EXPECT_FALSE(gm().CheckIfSaveFileExists(id)) << id;
        EXPECT_TRUE(logs.containsError("Refused save file id")) << id;
    }
    // The write side needs the same check, since the id comes from the record:
    // "pelkoSave/../outside.json" would land in the data folder itself, where the last line looks.
    GameManagerTestAccess::playerData(gm()).documentId = "../outside";
    rt::LogCapture logs;
    gm().SaveGame(false);
    EXPECT_TRUE(logs.containsError("Refused save file id"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "outside.json"));
}

TEST(SaveLocation, OneThatWouldLeaveTheDataFolderIsAContentProblem) {
    struct Case {
        const char* saveLocation;
        bool safe;
    };
    // An empty location means the data folder itself and is accepted. Any reported problem counts,
    // so a newly made manager must have no others.
    const Case cases[] = {
        {"pelkoSave/", true}, {"", true}, {"saves/kids/", true}, {"../pelkoSave/", false},
        {"pelkoSave/../../", false}, {"/tmp/", false}, {"pelko\\Save/", false}, {"pelkoSave//", false},
    };
    for (const Case& c : cases) {
        GameManager gm;
        GameManagerTestAccess::setSaveLocation(gm, c.saveLocation);
        std::vector<std::string> problems;
        gm.validateContent(problems);
        EXPECT_EQ(problems.empty(), c.safe) << c.saveLocation;
    }
}

TEST_F(SaveTest, UnreadableSaveFileIsNotLoaded) {
    std::filesystem::create_directories(dataDir() / "pelkoSave");
    {
        std::ofstream f(dataDir() / "pelkoSave" / "guest.json");
        f << "{\"data\": {\"fullName\": \"An";  // cut off mid-write by an older program
    }
    // The id is noted before the load to show that a failed one leaves the record in play
    // unchanged.
    const std::string before = gm().playerData()->documentId;
    rt::LogCapture logs;
    EXPECT_FALSE(gm().CheckIfSaveFileExists("guest"));
    EXPECT_EQ(gm().playerData()->documentId, before);
    EXPECT_FALSE(logs.errors().empty());
}

}  // namespace
}  // namespace dalawa::testing
