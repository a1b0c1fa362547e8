// The demo lessons of pictures and words in order, played to their end by the built program,
// headless, with a wrong drop first and then the right ones through the real input path; the player
// record and the journal's completions (slot played, wrong drops) are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../app/DemoScriptTest.h"
#include "core/Journal.h"

namespace dalawa::testing {
namespace {

class OrganizeScriptsTest : public DemoScriptTest {
protected:
    OrganizeScriptsTest() : DemoScriptTest("organize", "3", true) {}

    std::vector<std::string> completions() {
        JournalContents c;
        std::string error;
        EXPECT_TRUE(Journal::read(dir_, c, error)) << error;
        std::vector<std::string> out;
        for (const auto& e : c.events)
            if (e.kind == "activity_completed")
                out.push_back(e.scene + " " + e.slot + " wrong=" + std::to_string(e.wrongAnswers.value_or(-1)));
        return out;
    }
};

TEST_F(OrganizeScriptsTest, LessonsOfBothTracksAreFiledWithTheirSlots) {
    struct Case {
        const char* script;
        bool fap;
        int lesson;
        std::vector<std::string> scenes;
        std::vector<std::string> completed;
    };
    const Case cases[] = {
        {"organize_items_fap37.txt", true, 37, {"OrganizeTheItemsGame", "OrganizeTheItemsGame"},
         {"OrganizeTheItemsGame FAP37_1_AssetPool wrong=2", "OrganizeTheItemsGame FAP37_3_AssetPool wrong=1"}},
        {"organize_words_fap22.txt", true, 22, {"OrganizeTheWordsGame", "OrganizeTheWordsGame"},
         {"OrganizeTheWordsGame assetPoolFap22_2 wrong=2", "OrganizeTheWordsGame assetPoolFap22_3 wrong=1"}},
        {"organize_csp5.txt", false, 5, {"OrganizeTheItemsGame", "OrganizeTheWordsGame"},
         {"OrganizeTheItemsGame CSP5_AssetPool wrong=1", "OrganizeTheWordsGame assetPoolFap21 wrong=1"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const auto j = play(c.script);
        const auto& filed = j[c.fap ? "fapSesh" : "cspSesh"];
        ASSERT_EQ(filed.size(), 1u) << c.script;
        EXPECT_EQ(filed[0]["sessionIndex"], c.lesson) << c.script;
        EXPECT_EQ(sceneNames(filed[0]), c.scenes) << c.script;
        for (const auto& s : filed[0]["sessions"]) EXPECT_GT(s["sessionDuration"].get<double>(), 0.0) << c.script;
        EXPECT_EQ(j[c.fap ? "cspSesh" : "fapSesh"], nlohmann::json::array()) << c.script;
        EXPECT_EQ(completions(), c.completed) << c.script;
    }
}

}  // namespace
}  // namespace dalawa::testing
