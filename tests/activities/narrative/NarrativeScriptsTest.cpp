// The demo lessons of the story, step-by-step and reflection scenes played to their end by the built program,
// headless, through the real input path; the player record they leave is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../../app/DemoScriptTest.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

class NarrativeScriptsTest : public DemoScriptTest {
protected:
    NarrativeScriptsTest() : DemoScriptTest("narrative", "3", true, "shots") {}
};

TEST_F(NarrativeScriptsTest, CspLessonReadsTwoStoriesAroundTheSteps) {
    const auto j = play("narrative_csp43.txt");
    EXPECT_EQ(j["fapSesh"], nlohmann::json::array());
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 43);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), (std::vector<std::string>{"Story", "StepByStep", "Story"}));
    for (const auto& s : j["cspSesh"][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0);
}

TEST_F(NarrativeScriptsTest, FapLessonReadsTheStoryAndTheSteps) {
    const auto j = play("narrative_fap36.txt");
    EXPECT_EQ(j["cspSesh"], nlohmann::json::array());
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 36);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"Story", "StepByStep"}));
    for (const auto& s : j["fapSesh"][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0);
}

TEST_F(NarrativeScriptsTest, ReflectionLessonsOfBothTracksAreFiled) {
    const auto j = play("narrative_reflection.txt");
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 10);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"ReflectionGame", "SelectTheCorrectImages"}));
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 23);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), std::vector<std::string>{"ReflectionGame"});
}

}  // namespace
}  // namespace dalawa::testing
