// The demo lessons of the words-to-pictures scene played to their end by the built program,
// headless, with a wrong line first and then the right ones through the real input path; the player
// record they leave is read back.
#include <gtest/gtest.h>

#include "../../app/DemoScriptTest.h"

namespace dalawa::testing {
namespace {

class MatchLinesScriptsTest : public DemoScriptTest {
protected:
    MatchLinesScriptsTest() : DemoScriptTest("lines", "3", true) {}
};

// CSP lesson 35 plays the scene twice, a slot for each visit; both visits are filed.
TEST_F(MatchLinesScriptsTest, TheTwoVisitsOfCspLesson35AreFiled) {
    const auto j = play("lines_csp35.txt");
    ASSERT_EQ(j["cspSesh"].size(), 1u);
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 35);
    EXPECT_EQ(sceneNames(j["cspSesh"][0]), (std::vector<std::string>{"MatchingWordsToImageGame", "MatchingWordsToImageGame"}));
    for (const auto& s : j["cspSesh"][0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0);
    EXPECT_EQ(j["fapSesh"], nlohmann::json::array());
}

}  // namespace
}  // namespace dalawa::testing
