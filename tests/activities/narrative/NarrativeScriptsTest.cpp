// The demo lessons of the story, step-by-step and reflection scenes played to their end by the built program,
// headless, through the real input path; the player record they leave is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../../app/ProgramRunner.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

class NarrativeScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dalawa-narrative-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the script (its screenshots go to the test's folder) and returns the player record.
    nlohmann::json play(const std::string& script) {
        auto r = runProgram({"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo", "--data-dir",
                             dir_.string(), "--screenshot-dir", (dir_ / "shots").string(), "--seed", "3", "--script",
                             std::string(DALAWA_TEST_DIR) + "/scripts/" + script});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::ifstream in(dir_ / "PlayerData.json");
        if (!in) {
            ADD_FAILURE() << "no PlayerData.json after " << script;
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(in);
    }
    static std::vector<std::string> sceneNames(const nlohmann::json& lesson) {
        std::vector<std::string> out;
        for (const auto& s : lesson["sessions"]) out.push_back(s["sessionName"].get<std::string>());
        return out;
    }
    fs::path dir_;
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
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), std::vector<std::string>{"ReflectionGame"});
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 23);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), std::vector<std::string>{"ReflectionGame"});
}

}  // namespace
}  // namespace dalawa::testing
