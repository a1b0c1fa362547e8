// The demo lessons of the story, step-by-step, reflection, conversation and song scenes played to their end by the built program,
// headless, through the real input path; the player record they leave is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../../app/DemoScriptTest.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

// Plays script files through the built program and checks the player record that each run leaves
// behind. play() returns that record as JSON, with one list of lessons per track, fapSesh and
// cspSesh. A lesson holds its index and its visited scenes, which sceneNames reads in order. The
// tests compare the scene order exactly but durations only by sign or against each other.
class NarrativeScriptsTest : public DemoScriptTest {
protected:
    NarrativeScriptsTest() : DemoScriptTest("narrative", "3", true, "shots") {}
};

// A scene visited twice in a lesson is filed twice, so "Story" stands both before and after the
// steps.
TEST_F(NarrativeScriptsTest, CspLessonReadsTwoStoriesAroundTheSteps) {
    const auto j = play("narrative_csp43.txt");
    // The other track's list must be there and empty: a lesson is filed under its own track only.
    EXPECT_EQ(j["fapSesh"], nlohmann::json::array());
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 43);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), (std::vector<std::string>{"Story", "StepByStep", "Story"}));
    for (const auto& s : j["cspSesh"][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0);
}

// The FAP lesson ends after the steps, without the second story that CSP lesson 43 has.
TEST_F(NarrativeScriptsTest, FapLessonReadsTheStoryAndTheSteps) {
    const auto j = play("narrative_fap36.txt");
    EXPECT_EQ(j["cspSesh"], nlohmann::json::array());
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 36);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"Story", "StepByStep"}));
    for (const auto& s : j["fapSesh"][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0);
}

// One script plays a lesson of each track, so both lists hold one entry and neither may contain
// the other's lesson.
TEST_F(NarrativeScriptsTest, ReflectionLessonsOfBothTracksAreFiled) {
    const auto j = play("narrative_reflection.txt");
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 10);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"ReflectionGame", "SelectTheCorrectImages"}));
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 23);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), std::vector<std::string>{"ReflectionGame"});
}

TEST_F(NarrativeScriptsTest, FapConversationLessonIsFiled) {
    const auto j = play("conversation_fap18.txt");
    EXPECT_EQ(j["cspSesh"], nlohmann::json::array());
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 18);
    EXPECT_EQ(sceneNames(j["fapSesh"][0]), (std::vector<std::string>{"Conversation", "ConversationGame"}));
    // Four spoken lines take longer than two taps on the bubbles.
    const auto& s = j["fapSesh"][0]["sessions"];
    EXPECT_GT(s[1]["sessionDuration"].get<double>(), s[0]["sessionDuration"].get<double>());
}

// Two lessons of one track in one run. They are kept in the order of play and not sorted by
// number, so lesson 9 comes before lesson 2.
TEST_F(NarrativeScriptsTest, CspConversationLessonsAreFiled) {
    const auto j = play("conversation_csp.txt");
    EXPECT_EQ(j["fapSesh"], nlohmann::json::array());
    ASSERT_EQ(j["cspSesh"].size(), 2u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 9);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), std::vector<std::string>{"ConversationGame"});
    EXPECT_EQ(j["cspSesh"][1]["sessionIndex"], 2);
    EXPECT_EQ(sceneNames(j["cspSesh"][1]), (std::vector<std::string>{"Conversation", "MCQuestionnaireThreeChoices"}));
}

TEST_F(NarrativeScriptsTest, CardAndSongLessonsOfBothTracksAreFiled) {
    const auto j = play("song_lessons.txt");
    // The same checks run for both tracks; the track name is added to each message to show which
    // one failed. FAP lesson 14 has a song sheet as its third scene, CSP lesson 1 ends with the
    // lyrics.
    for (const char* track : {"fapSesh", "cspSesh"}) {
        ASSERT_EQ(j[track].size(), 1u) << track;
        EXPECT_EQ(j[track][0]["sessionIndex"], std::string(track) == "fapSesh" ? 14 : 1) << track;
        const bool fap = std::string(track) == "fapSesh";
        EXPECT_EQ(sceneNames(j[track][0]), fap ? (std::vector<std::string>{"Presentation", "SongWithLyrics", "SongSheet"})
                                               : (std::vector<std::string>{"Presentation", "SongWithLyrics"}))
            << track;
        for (const auto& scene : j[track][0]["sessions"]) EXPECT_GT(scene["sessionDuration"].get<double>(), 0.0) << track;
    }
}

}  // namespace
}  // namespace dalawa::testing
