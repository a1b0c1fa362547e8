// The demo lessons of the one-picture choice scenes played to their end by the built program,
// headless, with wrong and right taps; the player record they leave is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../../app/DemoScriptTest.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

class MCOneImageScriptsTest : public DemoScriptTest {
protected:
    MCOneImageScriptsTest() : DemoScriptTest("mc") {}
};

TEST_F(MCOneImageScriptsTest, FapLessonsOfBothScenesAreFiled) {
    struct Case {
        const char* script;
        int lesson;
        std::vector<std::string> scenes;
    };
    for (const Case& c : {Case{"mc_fap9_three_answers.txt", 9, {"MCOneImageThreeChoices"}},
                          Case{"mc_fap5_two_visits.txt", 5, {"MCOneImageTwoChoices", "MCOneImageTwoChoices"}},
                          Case{"mc_fap702_repeat.txt", 702, {"MCOneImageThreeChoices", "MCOneImageThreeChoices"}}}) {
        forgetRecord();
        const auto j = play(c.script);
        ASSERT_EQ(j["fapSesh"].size(), 1u) << c.script;
        EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], c.lesson) << c.script;
        EXPECT_EQ(sceneNames(j["fapSesh"][0]), c.scenes) << c.script;
        for (const auto& s : j["fapSesh"][0]["sessions"])
            EXPECT_GT(s["sessionDuration"].get<double>(), 0.0) << c.script;
        EXPECT_EQ(j["cspSesh"], nlohmann::json::array()) << c.script;
    }
}

TEST_F(MCOneImageScriptsTest, CspLessonsIncludingAFallbackSlotAreFiledInOrder) {
    const auto j = play("mc_csp_lessons.txt");
    EXPECT_EQ(j["fapSesh"], nlohmann::json::array());
    ASSERT_EQ(j["cspSesh"].size(), 2u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 3);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), std::vector<std::string>{"MCOneImageTwoChoices"});
    EXPECT_EQ(j["cspSesh"][1]["sessionIndex"], 21);
    EXPECT_EQ(sceneNames(j["cspSesh"][1]), (std::vector<std::string>{"MCOneImageTwoChoices", "MCOneImageThreeChoices"}));
}

// The end panel's shade covers the playing field, not the frame's Back and Home: a completed activity
// is left with Back (to the lesson's previous scene) and with Home, and neither files the lesson.
TEST_F(MCOneImageScriptsTest, ACompletedActivityIsLeftWithBackAndWithHome) {
    auto r = runProgram({"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo", "--data-dir",
                         dir_.string(), "--seed", "3", "--script",
                         std::string(DALAWA_TEST_DIR) + "/scripts/mc_leave_completed.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "PlayerData.json"));
}

}  // namespace
}  // namespace dalawa::testing
