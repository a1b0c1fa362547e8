// The demo lessons of the card activities played to their end by the built program, headless,
// through the real input path; the player record they leave is read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../app/DemoScriptTest.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

// The scripts name the cards by position; --seed 1 fixes where the pairs lie.
class CardScriptsTest : public DemoScriptTest {
protected:
    CardScriptsTest() : DemoScriptTest("cards", "1", true) {}
};

TEST_F(CardScriptsTest, FapLessonOfFlashingCardsAndTheMemoryGameIsFiled) {
    const auto j = play("cards_fap12.txt");
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 12);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"FlashingCards", "MemoryGame"}));
    for (const auto& s : j["fapSesh"][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0);
    EXPECT_EQ(j["cspSesh"], nlohmann::json::array());
}

TEST_F(CardScriptsTest, CspLessonOfFlashingCardsIsFiled) {
    const auto j = play("cards_csp14.txt");
    EXPECT_EQ(j["fapSesh"], nlohmann::json::array());
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 14);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), std::vector<std::string>{"FlashingCards"});
}

// Back and Home in the middle of a swell, a turn and a wait end the routines with their scene.
TEST_F(CardScriptsTest, LeavingInTheMiddleOfAMoveFilesNothingAndLogsNoError) {
    auto r = runProgram({"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo", "--data-dir",
                         dir_.string(), "--seed", "1", "--script",
                         std::string(DALAWA_TEST_DIR) + "/scripts/cards_leave.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "PlayerData.json"));
}

}  // namespace
}  // namespace dalawa::testing
