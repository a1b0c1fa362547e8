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
        const char* language;  // the index of the records its scenes chose
    };
    for (Case k : {Case{"response_fap11.txt", "fapSesh", "cspSesh", "FapPlacesToExplore", "0"},
                   Case{"response_csp11.txt", "cspSesh", "fapSesh", "CspPlacesToExplore", "1"}}) {
        std::filesystem::remove_all(dir_);  // each lesson in a data folder of its own
        std::filesystem::create_directories(dir_);
        const auto j = play(k.script);
        EXPECT_EQ(j[k.other], nlohmann::json::array()) << k.script;
        ASSERT_EQ(j[k.track].size(), 1u) << k.script;
        EXPECT_EQ(j[k.track][0]["sessionIndex"], 11);
        EXPECT_EQ(sceneNames(j[k.track][0]),
                  (std::vector<std::string>{k.places, "Fap1_DragToFields", "FeelingCheck"}));
        for (const auto& s : j[k.track][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0) << k.script;

        // The journal has each completion with the content played and the one wrong drop of the sentence.
        JournalContents c;
        std::string error;
        ASSERT_TRUE(Journal::read(dir_, c, error)) << error;
        std::vector<std::string> completed;
        for (const auto& e : c.events)
            if (e.kind == "activity_completed")
                completed.push_back(e.scene + " " + e.slot + " " + std::to_string(e.wrongAnswers.value_or(-1)));
        const std::string lang = k.language;
        EXPECT_EQ(completed, (std::vector<std::string>{std::string(k.places) + " interactableSound 0",
                                                       "Fap1_DragToFields sentenceByLanguage[" + lang + "] 1",
                                                       "FeelingCheck feedbackByLanguage[" + lang + "] 0"}))
            << k.script;
    }
}

}  // namespace
}  // namespace dalawa::testing
