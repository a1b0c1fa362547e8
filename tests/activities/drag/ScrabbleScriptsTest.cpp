// The letter-tile lessons of the demo pack played to their end by the built program, headless, a
// wrong tile first and then every letter through the real input path; the player record and the
// journal are read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../../app/ProgramRunner.h"
#include "core/Journal.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

TEST(ScrabbleScripts, LetterTileLessonsOfBothTracksAreFiled) {
    struct Case {
        const char* script;
        bool fap;
        int lesson;
        const char* slot;
    };
    for (const Case& c : {Case{"scrabble_fap21.txt", true, 21, "Fap21"}, Case{"scrabble_csp22.txt", false, 22, "Fap22_2"}}) {
        const fs::path dir = fs::temp_directory_path() / ("dalawa-scrabble-" + std::to_string(::getpid()) + "-" + c.script);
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
        ASSERT_EQ(filed[0]["sessions"].size(), 1u) << c.script;
        EXPECT_EQ(filed[0]["sessions"][0]["sessionName"], "ScrabbleGame") << c.script;
        EXPECT_GT(filed[0]["sessions"][0]["sessionDuration"].get<double>(), 0.0) << c.script;
        EXPECT_EQ(j[c.fap ? "cspSesh" : "fapSesh"], nlohmann::json::array()) << c.script;
        // The completion is journaled with the slot played and the one wrong tile.
        JournalContents journal;
        std::string error;
        ASSERT_TRUE(Journal::read(dir, journal, error)) << error;
        int completions = 0;
        for (const JournalEvent& e : journal.events) {
            if (!e.wrongAnswers) continue;
            ++completions;
            EXPECT_EQ(e.scene, "ScrabbleGame") << c.script;
            EXPECT_EQ(e.slot, c.slot) << c.script;
            EXPECT_EQ(*e.wrongAnswers, 1) << c.script;
        }
        EXPECT_EQ(completions, 1) << c.script;
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace dalawa::testing
