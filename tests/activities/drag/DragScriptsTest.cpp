// The demo lessons of the drag scenes played to their end by the built program, headless, with
// wrong drops first and then right ones through the real input path; the player record and the
// journal are read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../app/ProgramRunner.h"
#include "core/Journal.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

TEST(DragScripts, BasketColumnAndFieldLessonsOfBothTracksAreFiled) {
    struct Case {
        const char* script;
        bool fap;
        int lesson;
        std::vector<std::string> scenes;  // the first is the drag scene
        int wrong;                        // the wrong drops the script makes there
    };
    for (const Case& c : {Case{"drag_basket_fap8.txt", true, 8, {"DragToBasketGame"}, 2},
                          Case{"drag_basket_csp4.txt", false, 4, {"DragToBasketGame", "MCOneQuestionThreeImages"}, 2},
                          Case{"drag_columns_fap24.txt", true, 24, {"DragToColumnsGame"}, 2},
                          Case{"drag_columns_csp10.txt", false, 10, {"DragToColumnsGame"}, 2},
                          Case{"drag_fields_fap13.txt", true, 13, {"Csp1_DragToFields"}, 2},
                          Case{"drag_fields_csp16.txt", false, 16, {"Csp1_DragToFields"}, 2}}) {
        const fs::path dir = fs::temp_directory_path() / ("dalawa-drag-" + std::to_string(::getpid()) + "-" + c.script);
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto r = runProgram({"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo", "--data-dir",
                             dir.string(), "--seed", "3", "--screenshot-dir", (dir / "shots").string(), "--script",
                             std::string(DALAWA_TEST_DIR) + "/scripts/" + c.script});
        EXPECT_EQ(r.exitCode, 0) << c.script << "\n" << r.out << r.err;
        std::ifstream in(dir / "PlayerData.json");
        ASSERT_TRUE(in) << "no PlayerData.json after " << c.script;
        const auto j = nlohmann::json::parse(in);
        const auto& filed = j[c.fap ? "fapSesh" : "cspSesh"];
        ASSERT_EQ(filed.size(), 1u) << c.script;
        EXPECT_EQ(filed[0]["sessionIndex"], c.lesson) << c.script;
        ASSERT_EQ(filed[0]["sessions"].size(), c.scenes.size()) << c.script;
        for (std::size_t i = 0; i < c.scenes.size(); ++i) {
            EXPECT_EQ(filed[0]["sessions"][i]["sessionName"], c.scenes[i]) << c.script;
            EXPECT_GT(filed[0]["sessions"][i]["sessionDuration"].get<double>(), 0.0) << c.script;
        }
        EXPECT_EQ(j[c.fap ? "cspSesh" : "fapSesh"], nlohmann::json::array()) << c.script;
        // The journal has the drag scene's completion once, with the wrong drops the script made.
        JournalContents journal;
        std::string error;
        ASSERT_TRUE(Journal::read(dir, journal, error)) << c.script << ": " << error;
        int completions = 0;
        for (const JournalEvent& e : journal.events) {
            if (e.kind != "activity_completed" || e.scene != c.scenes[0]) continue;
            ++completions;
            EXPECT_EQ(e.wrongAnswers, c.wrong) << c.script;
        }
        EXPECT_EQ(completions, 1) << c.script;
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace dalawa::testing
