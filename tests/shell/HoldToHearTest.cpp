// Hold to hear: a word a child must act on, pressed and held, is spoken and chosen nothing; a tap
// still chooses. Played by the built program through the real input path in both languages.
#include <gtest/gtest.h>

#include <string>

#include "../app/DemoScriptTest.h"
#include "platform/Speech.h"
#include "shell/HoldToHear.h"

namespace dalawa::testing {
namespace {

TEST(SpokenKey, IsTheTextAsALabelShowsIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"apple", "apple"},
        {"  piña \n", "piña"},
        {"That is the <color=#05A461>mother</color>", "That is the mother"},
        {"Put the\n  fruits\tin", "Put the fruits in"},
        {"<color=#FF0000></color>", ""},
        {"<color=unclosed", "<color=unclosed"},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(SpokenKey(text), key) << text;
}

class HoldToHearScripts : public DemoScriptTest {
protected:
    HoldToHearScripts() : DemoScriptTest("hold") {}
};

// Answers, column headings, word cards and the wheel's names, in English; told once.
TEST_F(HoldToHearScripts, EnglishWordsAreSpokenWhenHeldAndChosenWhenTapped) { runScript("hold_to_hear_fap.txt"); }

// The same in Filipino; the wheel's English names are said by their English clips.
TEST_F(HoldToHearScripts, FilipinoWordsAreSpokenWhenHeldAndChosenWhenTapped) { runScript("hold_to_hear_csp.txt"); }

// A word the pack has no clip for is spoken by the synthesizer (a slot's number here).
TEST_F(HoldToHearScripts, AWordWithoutAClipIsSynthesized) {
    if (!rt::speechAvailable()) GTEST_SKIP() << "built without the synthesizer";
    runScript("hold_to_hear_synth.txt");
}

}  // namespace
}  // namespace dalawa::testing
