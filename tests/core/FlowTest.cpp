// The flow runner: lessons walked with Next and Back, the return to the selection screens, the
// visit counts, the session log and the player record file.
#include <nlohmann/json.hpp>

#include <fstream>

#include "AppFixture.h"
#include "GameManagerTestAccess.h"

namespace dalawa::testing {
namespace {

// Keeps the members in the order they stand in the file, which the key-order check in
// FinishedLessonIsFiledAndWritten needs; the plain json type would sort them by name. A file that
// is missing or not JSON makes parse throw, and that fails the test.
nlohmann::ordered_json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::ordered_json::parse(in);
}

using FlowTest = AppFixture;

TEST_F(FlowTest, FinishedLessonReturnsToItsSelectionScreen) {
    struct Case {
        bool fap;
        int index;
        const char* screen;
    };
    const Case cases[] = {
        {true, 600, "FAPSelectionScreen"},   {true, 601, "FAP6SelectionScreen"}, {true, 628, "FAP6SelectionScreen"},
        {true, 629, "FAPSelectionScreen"},   {true, 700, "FAPSelectionScreen"},  {true, 701, "FAP7SelectionScreen"},
        {true, 704, "FAP7SelectionScreen"},  {true, 705, "FAPSelectionScreen"},  {true, 3000, "FAPSelectionScreen"},
        {true, 3001, "FAP30SelectionScreen"}, {true, 3005, "FAP30SelectionScreen"}, {true, 3006, "FAPSelectionScreen"},
        {true, 1, "FAPSelectionScreen"},     {false, 601, "CSPSelectionScreen"}, {false, 3001, "CSPSelectionScreen"},
    };
    for (const Case& c : cases) {
        startLesson(card(c.fap, c.index, {"MemoryGame"}));
        ASSERT_EQ(scene(), "MemoryGame");
        next();  // a lesson of one scene ends with its first Next
        EXPECT_EQ(scene(), c.screen) << (c.fap ? "FAP " : "CSP ") << c.index;
        EXPECT_EQ(gm().loadedFlow(), nullptr);
        EXPECT_EQ(gm().GameFlowIndex(), 0);
    }
}

TEST_F(FlowTest, FinishedLessonIsFiledAndWritten) {
    startLesson(card(true, 5, {"MemoryGame", "FlashingCards"}));
    advance(1.0);
    next();
    EXPECT_EQ(scene(), "FlashingCards");
    next();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
    ASSERT_EQ(gm().fapGameSessions().size(), 1u);
    ASSERT_EQ(gm().gameSessions().count("FAP_5"), 1u);
    const auto j = readJson(playerDataFile());
    // Members in declaration order, nothing null, unset strings empty.
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"fapSesh", "cspSesh", "documentId", "fullName", "id", "dateJoined",
                                              "lastSync", "studentPhoto"}));
    std::ifstream raw(playerDataFile());
    const std::string text((std::istreambuf_iterator<char>(raw)), {});
    EXPECT_EQ(text.find('\n'), std::string::npos);  // compact
    EXPECT_EQ(text.find("null"), std::string::npos);
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"], nlohmann::ordered_json::array());
    EXPECT_EQ(j["lastSync"], "");
    EXPECT_EQ(j["studentPhoto"], "");
    const auto& lesson = j["fapSesh"][0];
    EXPECT_EQ(lesson["isFap"], true);
    EXPECT_EQ(lesson["sessionIndex"], 5);
    ASSERT_EQ(lesson["sessions"].size(), 2u);
    EXPECT_EQ(lesson["sessions"][0]["sessionName"], "MemoryGame");
    // About 0.3 per second: the counter counts timer steps of two frames, not seconds.
    EXPECT_GT(lesson["sessions"][0]["sessionDuration"].get<double>(), 0.3);
    EXPECT_LT(lesson["sessions"][0]["sessionDuration"].get<double>(), 0.7);
}

TEST_F(FlowTest, DurationsAreWrittenAsTheirShortestText) {
    auto text = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    startLesson(card(true, 6, {"MemoryGame"}));
    GameManagerTestAccess::setSessionDuration(gm(), 0.31999996f);  // the counter after 32 steps of 0.01
    next();
    EXPECT_NE(text(playerDataFile()).find("\"sessionDuration\":0.31999996}"), std::string::npos) << text(playerDataFile());
    gm().SaveGame(true);
    const auto save = dataDir() / "pelkoSave" / "guest.json";
    EXPECT_NE(text(save).find("\"sessionDuration\":0.31999996}"), std::string::npos) << text(save);
}

TEST_F(FlowTest, BackOnTheFirstSceneLeavesWithoutFiling) {
    startLesson(card(false, 2, {"Story", "StepByStep"}));
    gm().GetRepeatableDict()["Story"] = 3;
    back();
    EXPECT_EQ(scene(), "CSPSelectionScreen");
    EXPECT_TRUE(gm().cspGameSessions().empty());
    EXPECT_TRUE(gm().gameSessions().empty());
    EXPECT_FALSE(std::filesystem::exists(playerDataFile()));
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 0);
    EXPECT_EQ(gm().loadedFlow(), nullptr);
}

TEST_F(FlowTest, ReplayingALessonReplacesItsLogInPlace) {
    SelectionCard* first = card(true, 7, {"MemoryGame"});
    SelectionCard* other = card(true, 8, {"FlashingCards"});
    startLesson(first);
    next();
    startLesson(other);
    next();
    SelectionCard* replay = card(true, 7, {"MemoryGame", "FlashingCards"});
    startLesson(replay);
    next();
    next();
    ASSERT_EQ(gm().fapGameSessions().size(), 2u);
    EXPECT_EQ(gm().fapGameSessions()[0].sessionIndex, 7);
    EXPECT_EQ(gm().fapGameSessions()[0].sessions.size(), 2u);  // the second run's visits, at the first place
    EXPECT_EQ(gm().fapGameSessions()[1].sessionIndex, 8);
    EXPECT_EQ(gm().gameSessions().size(), 2u);
    EXPECT_EQ(readJson(playerDataFile())["fapSesh"][0]["sessions"].size(), 2u);
}

TEST_F(FlowTest, VisitCountsThroughNextBackAndASecondCompletion) {
    startLesson(card(false, 3, {"Story", "Story", "StepByStep"}));
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 0);
    gm().IncrementRepeatables();  // the activity completes
    next();
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 1);  // the second visit reads 1
    gm().IncrementRepeatables();
    next();
    EXPECT_EQ(scene(), "StepByStep");
    gm().IncrementRepeatables();  // not repeatable: nothing changes
    back();
    EXPECT_EQ(scene(), "Story");
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 1);  // the revisited activity reads what it read before
    EXPECT_EQ(gm().currentGameSession().size(), 1u);
    next();
    next();
    EXPECT_EQ(gm().GetRepeatableDict()["Story"], 0);  // reset when the lesson ends
}

TEST_F(FlowTest, NextAndBackWithoutALessonGoToTheMainSelection) {
    // Made before the calls, since it has to be listening when the messages are logged.
    rt::LogCapture logs;
    gm().LoadNextFlow();
    settle();
    EXPECT_EQ(scene(), "MainSelection");
    EXPECT_TRUE(logs.containsError("No Flow Loaded return to Selection"));
    gm().SetupFlow(nullptr);
    EXPECT_TRUE(logs.contains("No flow data"));
}

TEST_F(FlowTest, LessonLeftWithHomeStartsTheNextLessonAtItsFirstScene) {
    startLesson(card(true, 4, {"MemoryGame", "FlashingCards", "ScrabbleGame"}));
    next();
    next();
    EXPECT_EQ(scene(), "ScrabbleGame");
    run("tap #HomeButton");
    settle();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
    startLesson(card(true, 9, {"SpinTheWheel"}));  // shorter than where the last one was left
    EXPECT_EQ(scene(), "SpinTheWheel");
    EXPECT_EQ(gm().GameFlowIndex(), 0);
    next();
    EXPECT_EQ(scene(), "FAPSelectionScreen");
}

// Only the lesson a Next just finished is there for its card to celebrate, once; a lesson left with
// Home, or one finished before another started, is not.
TEST_F(FlowTest, TheLessonJustFiledIsTakenOnceByItsOwnCard) {
    SelectionCard* done = card(true, 4, {"MemoryGame", "FlashingCards"});
    SelectionCard* other = card(true, 9, {"MemoryGame"});
    startLesson(done);
    next();
    EXPECT_FALSE(gm().TakeLessonJustFiled(done->flowData)) << "still playing";
    next();
    EXPECT_FALSE(gm().TakeLessonJustFiled(other->flowData));
    EXPECT_TRUE(gm().TakeLessonJustFiled(done->flowData));
    EXPECT_FALSE(gm().TakeLessonJustFiled(done->flowData)) << "taken twice";
    EXPECT_FALSE(gm().TakeLessonJustFiled(nullptr));

    startLesson(other);
    run("tap #HomeButton");
    settle();
    EXPECT_FALSE(gm().TakeLessonJustFiled(other->flowData)) << "left with Home";
    startLesson(other);
    next();
    startLesson(done);
    EXPECT_FALSE(gm().TakeLessonJustFiled(other->flowData)) << "another lesson started since";
}

TEST_F(FlowTest, ALessonWithNoScenesIsRefused) {
    rt::LogCapture logs;
    gm().SetupFlow(card(true, 11, {}));
    settle();
    EXPECT_EQ(scene(), "Start");
    EXPECT_EQ(gm().loadedFlow(), nullptr);
    EXPECT_TRUE(logs.containsError("has no scenes"));
}

TEST_F(FlowTest, MissingPlayerDataLeavesTheFileAsItWas) {
    startLesson(card(true, 12, {"MemoryGame"}));
    next();
    const auto before = readJson(playerDataFile());
    GameManagerTestAccess::dropPlayerData(gm());
    rt::LogCapture logs;
    startLesson(card(true, 13, {"MemoryGame"}));
    next();
    EXPECT_TRUE(logs.containsError("Missing PlayerData"));
    EXPECT_EQ(readJson(playerDataFile()), before);
    EXPECT_EQ(gm().gameSessions().count("FAP_13"), 1u);  // still filed in memory
}

TEST_F(FlowTest, AFailingWriteIsLoggedOnceAndTheRecordKept) {
    std::filesystem::create_directories(playerDataFile());  // a folder where the file should go
    rt::LogCapture logs;
    startLesson(card(true, 14, {"MemoryGame"}));
    next();
    EXPECT_TRUE(logs.containsError("Could not write"));
    EXPECT_EQ(scene(), "FAPSelectionScreen");
    ASSERT_TRUE(gm().playerData());
    EXPECT_EQ(gm().playerData()->fapSesh.size(), 1u);
    startLesson(card(true, 15, {"MemoryGame"}));
    next();
    std::size_t said = 0;
    for (const auto& e : logs.errors()) said += e.find("Could not write") != std::string::npos;
    EXPECT_EQ(said, 1u);
    // Once the file can be written again, it holds every lesson of the run.
    std::filesystem::remove(playerDataFile());
    startLesson(card(true, 16, {"MemoryGame"}));
    next();
    EXPECT_EQ(readJson(playerDataFile())["fapSesh"].size(), 3u);
}

TEST_F(FlowTest, SessionTimerStopsAndRestartsWithoutCountingTwice) {
    gm().CountdownStart();
    gm().CountdownStart();  // the earlier timer ends: one counter step per two frames, not two
    advance(1.0);
    EXPECT_NEAR(gm().sessionDuration(), 0.30f, 0.021f);
    gm().StopCountdown();
    const float stopped = gm().sessionDuration();
    advance(1.0);
    EXPECT_LE(gm().sessionDuration(), stopped + 0.0101f);  // at most one more step after the flag
}

}  // namespace
}  // namespace dalawa::testing
