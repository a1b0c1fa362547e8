// The demo lessons of the one-question picture scenes played to their end by the built program,
// headless, with wrong and right taps; the player record they leave is read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../../app/DemoScriptTest.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

class MCOneQuestionScriptsTest : public DemoScriptTest {
protected:
    MCOneQuestionScriptsTest() : DemoScriptTest("pictures", "5", true) {}
};

TEST_F(MCOneQuestionScriptsTest, FapLessonWithBothScenesIsFiled) {
    const auto j = play("pictures_fap4.txt");
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 4);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"MCOneQuestionTwoImage", "MCOneQuestionThreeImages"}));
    for (const auto& s : j["fapSesh"][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0);
    EXPECT_EQ(j["cspSesh"], nlohmann::json::array());
}

TEST_F(MCOneQuestionScriptsTest, CspLessonsAreFiledInOrder) {
    const auto j = play("pictures_csp.txt");
    EXPECT_EQ(j["fapSesh"], nlohmann::json::array());
    ASSERT_EQ(j["cspSesh"].size(), 2u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 4);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), (std::vector<std::string>{"DragToBasketGame", "MCOneQuestionThreeImages"}));
    EXPECT_EQ(j["cspSesh"][1]["sessionIndex"], 18);
    EXPECT_EQ(sceneNames(j["cspSesh"][1]), std::vector<std::string>{"MCOneQuestionTwoImage"});
}

// The simple multiple-choice scenes: each lesson of both tracks is filed with both its scenes.
TEST_F(MCOneQuestionScriptsTest, SimpleChoiceLessonsOfBothTracksAreFiled) {
    const auto j = play("simple_choice_lessons.txt");
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 41);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"Fap4_1_Play", "Fap4_2_Play", "Fap4_3_Explore"}));
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 41);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), (std::vector<std::string>{"Csp4_1_Play", "Csp4_2_Play"}));
}

// The questionnaires: FAP 17 and 28 visit their scene twice with different slots; CSP 7 visits both.
TEST_F(MCOneQuestionScriptsTest, QuestionnaireLessonsAreFiled) {
    const auto fap = play("questionnaire_fap.txt");
    ASSERT_EQ(fap["fapSesh"].size(), 2u);
    EXPECT_EQ(fap["fapSesh"][0]["sessionIndex"], 17);
    EXPECT_EQ(sceneNames(fap["fapSesh"][0]),
              (std::vector<std::string>{"MCQuestionnaireThreeChoices", "MCQuestionnaireThreeChoices"}));
    EXPECT_EQ(fap["fapSesh"][1]["sessionIndex"], 28);
    EXPECT_EQ(sceneNames(fap["fapSesh"][1]),
              (std::vector<std::string>{"MCQuestionnaireTwoChoices", "MCQuestionnaireTwoChoices"}));
    forgetRecord();
    const auto csp = play("questionnaire_csp.txt");
    ASSERT_EQ(csp["cspSesh"].size(), 1u);
    EXPECT_EQ(csp["cspSesh"][0]["sessionIndex"], 7);
    EXPECT_EQ(sceneNames(csp["cspSesh"][0]),
              (std::vector<std::string>{"MCQuestionnaireThreeChoices", "MCQuestionnaireTwoChoices", "MemoryGame"}));
}

TEST_F(MCOneQuestionScriptsTest, PictureBoardLessonsOfBothTracksAreFiled) {
    const auto j = play("select_images.txt");
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 10);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"ReflectionGame", "SelectTheCorrectImages"}));
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 12);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), std::vector<std::string>{"SelectTheCorrectImages"});
}

// The wheel's scripts name the members that seed 3 stops on.
class WheelScriptsTest : public DemoScriptTest {
protected:
    WheelScriptsTest() : DemoScriptTest("wheel", "3", true) {}
};

// The family wheel: a lesson of each track, spun, answered wrong then right, filed with its scene.
TEST_F(WheelScriptsTest, WheelLessonsOfBothTracksAreFiled) {
    struct Case {
        const char* script;
        bool fap;
        int lesson;
    };
    for (const Case& c : {Case{"wheel_fap701.txt", true, 701}, Case{"wheel_csp13.txt", false, 13}}) {
        const auto j = play(c.script);
        const auto& filed = j[c.fap ? "fapSesh" : "cspSesh"];
        ASSERT_EQ(filed.size(), 1u) << c.script;
        EXPECT_EQ(filed[0]["sessionIndex"], c.lesson) << c.script;
        EXPECT_EQ(sceneNames(filed[0]), std::vector<std::string>{"SpinTheWheel"}) << c.script;
        EXPECT_GT(filed[0]["sessions"][0]["sessionDuration"].get<double>(), 2.0) << c.script;
        EXPECT_EQ(j[c.fap ? "cspSesh" : "fapSesh"], nlohmann::json::array()) << c.script;
        forgetRecord();
    }
}

}  // namespace
}  // namespace dalawa::testing
