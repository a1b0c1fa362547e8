// The demo lessons of the matching scenes played to their end by the built program, headless, with
// a wrong line or drop first and then the right ones through the real input path; the player
// record they leave is read back.
#include <gtest/gtest.h>

#include "../../app/DemoScriptTest.h"

namespace dalawa::testing {
namespace {

class MatchingScriptsTest : public DemoScriptTest {
protected:
    MatchingScriptsTest() : DemoScriptTest("matching", "3", true) {}
};

TEST_F(MatchingScriptsTest, MatchingLessonsOfBothTracksAreFiled) {
    struct Case {
        const char* script;
        bool fap;
        int lesson;
        std::vector<std::string> scenes;
    };
    const Case cases[] = {
        {"matching_fap25.txt", true, 25,
         {"MatchingWordsToImageGame", "MatchingImageToImageGame", "Csp1_2_Explore", "Fap2_DragToFields"}},
        {"matching_csp6.txt", false, 6, {"Csp1_2_Explore", "MatchingImageToImageGame"}},
        {"types_csp8.txt", false, 8, {"CSP8_DragToFields", "MatchingImageToImageGame"}},
    };
    for (const Case& c : cases) {
        forgetRecord();
        const auto j = play(c.script);
        const auto& filed = j[c.fap ? "fapSesh" : "cspSesh"];
        ASSERT_EQ(filed.size(), 1u) << c.script;
        EXPECT_EQ(filed[0]["sessionIndex"], c.lesson) << c.script;
        EXPECT_EQ(sceneNames(filed[0]), c.scenes) << c.script;
        for (const auto& s : filed[0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0) << c.script;
        EXPECT_EQ(j[c.fap ? "cspSesh" : "fapSesh"], nlohmann::json::array()) << c.script;
    }
}

}  // namespace
}  // namespace dalawa::testing
