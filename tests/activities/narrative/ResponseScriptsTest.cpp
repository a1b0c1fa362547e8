// The demo lessons of the small response scenes played to their end by the built program, headless,
// through the real input path (a wrong drop first in the sentence); the player record is read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../app/DemoScriptTest.h"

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
    };
    for (Case k : {Case{"response_fap11.txt", "fapSesh", "cspSesh", "FapPlacesToExplore"},
                   Case{"response_csp11.txt", "cspSesh", "fapSesh", "CspPlacesToExplore"}}) {
        const auto j = play(k.script);
        EXPECT_EQ(j[k.other], nlohmann::json::array()) << k.script;
        ASSERT_EQ(j[k.track].size(), 1u) << k.script;
        EXPECT_EQ(j[k.track][0]["sessionIndex"], 11);
        EXPECT_EQ(sceneNames(j[k.track][0]),
                  (std::vector<std::string>{k.places, "Fap1_DragToFields", "FeelingCheck"}));
        for (const auto& s : j[k.track][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0) << k.script;
    }
}

}  // namespace
}  // namespace dalawa::testing
