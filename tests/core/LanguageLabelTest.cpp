// Labels shown in the child's language, and in both before a track is chosen.
#include "AppFixture.h"
#include "core/LanguageLabel.h"
#include "platform/UI.h"

namespace dalawa::testing {
namespace {

class LanguageLabelTest : public AppFixture {
protected:
    rt::Text& labelled(const ScriptableLabel& label, bool both = false) {
        rt::GameObject& o = engine().createObject("Label", nullptr, true);
        auto& text = o.addComponent<rt::Text>();
        text.setText("from the scene");
        auto& l = o.addComponent<LanguageLabel>();
        l.label = &label;
        l.bothLanguages = both;
        return text;
    }
    static ScriptableLabel record(std::vector<std::string> texts) {
        ScriptableLabel r;
        r.id = "labels/home";
        r.text = std::move(texts);
        return r;
    }
};

TEST_F(LanguageLabelTest, FollowsTheLanguageIndexAndChangesWithIt) {
    const ScriptableLabel home = record({"Home", "Bahay"});
    gm().GameLanguage(0);
    rt::Text& text = labelled(home);
    step();
    EXPECT_EQ(text.text(), "Home");
    gm().GameLanguage(1);  // the track button of the other track
    step();
    EXPECT_EQ(text.text(), "Bahay");
}

TEST_F(LanguageLabelTest, BothLanguagesShowOnePerLineAndAMissingOneFallsBackToTheFirst) {
    const ScriptableLabel start = record({"Start", "Simulan"});
    const ScriptableLabel englishOnly = record({"Guest", " "});
    gm().GameLanguage(1);
    rt::Text& both = labelled(start, true);
    rt::Text& bothOfOne = labelled(englishOnly, true);
    const ScriptableLabel keep = record({"Done"});
    rt::Text& missing = labelled(keep);
    step();
    EXPECT_EQ(both.text(), "Start\nSimulan");
    EXPECT_EQ(bothOfOne.text(), "Guest");  // a blank language adds no empty line
    EXPECT_EQ(missing.text(), "Done");  // no Filipino text: the English one rather than nothing
}

}  // namespace
}  // namespace dalawa::testing
