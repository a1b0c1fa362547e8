// The demo lessons of the small response scenes played to their end by the built program, headless,
// through the real input path (a wrong drop first in the sentence); the player record is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../app/DemoScriptTest.h"
#include "core/Journal.h"

namespace dalawa::testing {
namespace {

class ResponseScriptsTest : public DemoScriptTest {
protected:
    ResponseScriptsTest() : DemoScriptTest("response", "3", true, "shots") {}
};

TEST_F(ResponseScriptsTest, LessonsOfBothTracksPlayThePlacesTheSentenceAndTheFeelingCheck) {
    struct Case {
        const char* script;
        const char* track;   // the lesson log it files
        const char* other;
        const char* places;  // its places scene
        // The journal's completions and visits left: scene, slot or how it was left, wrong answers.
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"response_fap11.txt", "fapSesh", "cspSesh", "FapPlacesToExplore",
         {"FapPlacesToExplore interactableSound 0", "Fap1_DragToFields Back", "FapPlacesToExplore interactableSound 0",
          "Fap1_DragToFields sentenceByLanguage[0] 1", "FeelingCheck feedbackByLanguage[0] 0"}},
        {"response_csp11.txt", "cspSesh", "fapSesh", "CspPlacesToExplore",
         {"CspPlacesToExplore Home", "CspPlacesToExplore interactableSound 0",
          "Fap1_DragToFields sentenceByLanguage[1] 1", "FeelingCheck feedbackByLanguage[1] 0"}},
    };
    for (const Case& k : cases) {
        std::filesystem::remove_all(dir_);  // each lesson in a data folder of its own
        std::filesystem::create_directories(dir_);
        const auto j = play(k.script);
        EXPECT_EQ(j[k.other], nlohmann::json::array()) << k.script;
        ASSERT_EQ(j[k.track].size(), 1u) << k.script;
        EXPECT_EQ(j[k.track][0]["sessionIndex"], 11);
        EXPECT_EQ(sceneNames(j[k.track][0]),
                  (std::vector<std::string>{k.places, "Fap1_DragToFields", "FeelingCheck"}));
        for (const auto& s : j[k.track][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0) << k.script;

        // Each completion with the content played and the sentence's one wrong drop, and the visits
        // left with Back or Home, which complete nothing.
        JournalContents c;
        std::string error;
        ASSERT_TRUE(Journal::read(dir_, c, error)) << error;
        std::vector<std::string> rows;
        for (const auto& e : c.events) {
            if (e.kind == "activity_completed")
                rows.push_back(e.scene + " " + e.slot + " " + std::to_string(e.wrongAnswers.value_or(-1)));
            if (e.kind == "visit_left") rows.push_back(e.scene + " " + e.leftWith);
        }
        EXPECT_EQ(rows, k.journal) << k.script;
    }
}

}  // namespace
}  // namespace dalawa::testing
