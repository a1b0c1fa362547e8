// A content author's new lessons, in a copy of the demo pack: FAP lesson 50 and CSP lesson 50 play
// the steps and the basket with slots of their own, written only in content (a lesson record, a card
// on the track's screen, and the slots and rows beside each controller). The pack validates clean and
// both lessons play to their end, showing their own slots' words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

class NewLessonTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("dalawa-new-lesson-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        fs::copy(fs::path(DALAWA_SOURCE_DIR) / "content/demo", pack(), fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path pack() const { return root_ / "pack"; }
    ordered_json read(const std::string& file) const {
        std::ifstream in(pack() / file);
        return ordered_json::parse(in);
    }
    void write(const std::string& file, const ordered_json& j) const {
        fs::create_directories((pack() / file).parent_path());
        std::ofstream(pack() / file) << j.dump(2) << '\n';
    }

    // The component of type in a scene file's objects (searched depth first).
    static ordered_json* componentOf(ordered_json& objects, const std::string& type) {
        for (auto& o : objects) {
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (c.value("type", "") == type) return &c;
            if (o.contains("children"))
                if (ordered_json* found = componentOf(o["children"], type)) return found;
        }
        return nullptr;
    }

    // Adds slots and rows beside the controller of scene file, as the content format describes.
    void addSlots(const std::string& file, const std::string& type, const ordered_json& slots, const ordered_json& rows) {
        ordered_json scene = read(file);
        ordered_json* c = componentOf(scene["objects"], type);
        ASSERT_TRUE(c) << "no " << type << " in " << file;
        (*c)["slots"] = slots;
        (*c)["slotRows"] = rows;
        write(file, scene);
    }

    // A lesson card for flow on the selection screen: a copy of its first card, moved to a free place.
    void addCard(const std::string& screen, const std::string& flow, const std::string& name) {
        ordered_json scene = read(screen);
        ordered_json* canvas = nullptr;
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "Canvas") canvas = &o;
        ASSERT_TRUE(canvas);
        ordered_json card;
        for (auto& child : (*canvas)["children"])
            if (child.value("tag", "") == "SelectionCard") {
                card = child;
                break;
            }
        ASSERT_FALSE(card.is_null()) << "no lesson card on " << screen;
        // The card's own name and the paths into it.
        std::string text = card.dump();
        const std::string old = card["name"].get<std::string>();
        for (const std::string& from : {"\"" + old + "\"", "/" + old + "/"})
            for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += from.size())
                text.replace(at + 1, old.size(), name);
        card = ordered_json::parse(text);
        for (auto& c : card["components"])
            if (c["type"] == "SelectionCard") c["flowData"] = flow;
        card["rect"]["anchoredPosition"] = {0, -420};
        (*canvas)["children"].push_back(card);
        write(screen, scene);
    }

    void addLessons() {
        write("records/flows/FAP50.json", {{"type", "ScriptableFlow"}, {"isFAP", true}, {"gameFlowIndex", 50},
                                           {"nameOfScenesInFlow", {"StepByStep", "DragToBasketGame"}},
                                           {"title", "Clean hands"}});
        write("records/flows/CSP50.json", {{"type", "ScriptableFlow"}, {"isFAP", false}, {"gameFlowIndex", 50},
                                           {"nameOfScenesInFlow", {"StepByStep", "DragToBasketGame"}},
                                           {"title", "Malinis na kamay"}});
        addCard("scenes/generated/FAPSelectionScreen.json", "flows/FAP50", "Card50");
        addCard("scenes/generated/CSPSelectionScreen.json", "flows/CSP50", "Card50");

        auto step = [](const char* en, const char* fil, const char* picture, const char* clip) {
            return ordered_json{{"type", "ScriptableImageAssets"},
                                {"objectName", {en, fil}},
                                {"imageAsset", picture},
                                {"voiceOver", {std::string("en/steps/") + clip, std::string("fil/steps/") + clip}}};
        };
        write("records/steps50/dry.json", step("Dry your hands on a towel.", "Patuyuin ang kamay sa tuwalya.",
                                               "things/water", "wash4"));
        write("records/steps50/soap.json", step("Soap makes bubbles.", "Bumubula ang sabon.", "things/water", "wash2"));
        // A child may hold a step's caption to hear it: its spoken words say it with the step's own clip.
        auto speak = [this](const char* language, const char* text, const std::string& clip) {
            const std::string file = std::string("records/spoken/") + language + ".json";
            ordered_json words = read(file);
            words["texts"].push_back(text);
            words["clips"].push_back(std::string(language) + "/steps/" + clip);
            write(file, words);
        };
        speak("en", "Dry your hands on a towel.", "wash4");
        speak("fil", "Patuyuin ang kamay sa tuwalya.", "wash4");
        speak("en", "Soap makes bubbles.", "wash2");
        speak("fil", "Bumubula ang sabon.", "wash2");
        // The basket question of the demo pack with a question of its own, every picture an answer
        // (named in the track's language), so the drags need not know where the shuffle puts them.
        auto basket = [this](const char* from, const char* question, int language) {
            ordered_json r = read("records/basket/" + std::string(from) + ".json");
            r["question"] = question;
            r["answers"] = ordered_json::array();
            for (const auto& picture : r["scriptableImageAssets"])
                r["answers"].push_back(read("records/" + picture.get<std::string>() + ".json")["objectName"][language]);
            return r;
        };
        write("records/basket50/en.json", basket("fruits-en", "Put every picture in the basket.", 0));
        write("records/basket50/fil.json", basket("fruits-fil", "Ilagay ang lahat ng larawan sa basket.", 1));

        addSlots("scenes/StepByStep.json", "StepByStepScene",
                 {{"FAP50_1", {"steps50/soap", "steps50/dry"}}, {"CSP50_1", ordered_json::array({"steps50/dry"})}},
                 {{{"track", "FAP"}, {"lesson", 50}, {"slot", "FAP50_1"}}, {{"track", "CSP"}, {"lesson", 50}, {"slot", "CSP50_1"}}});
        addSlots("scenes/DragToBasketGame.json", "DragToBasketGM",
                 {{"FAP50_2", ordered_json::array({"basket50/en"})}, {"CSP50_2", ordered_json::array({"basket50/fil"})}},
                 {{{"track", "FAP"}, {"lesson", 50}, {"slot", "FAP50_2"}}, {{"track", "CSP"}, {"lesson", 50}, {"slot", "CSP50_2"}}});
    }

    ProgramResult play(const std::string& script) {
        const fs::path file = root_ / "script.txt";
        std::ofstream(file) << script;
        return runProgram({"--headless", "--content", pack().string(), "--data-dir", (root_ / "data").string(), "--seed",
                           "3", "--script", file.string()});
    }

    fs::path root_;
};

// The script of one lesson 50: its steps, then the basket, then back on the track's screen.
std::string lessonScript(const std::string& trackTag, const std::string& screen, const std::string& card,
                         const std::vector<std::string>& steps, const std::string& question) {
    std::string s = "tap #Start\nwait-scene MainSelection\nwait 0.5\ntap #" + trackTag + "\nwait-scene " + screen +
                    "\nwait 0.5\ntap text:\"" + card + "\"\nwait-scene StepByStep\nwait 1.5\n";
    for (const std::string& caption : steps)
        s += "expect-text Canvas/StepPanel/Caption \"" + caption + "\"\ntap Canvas/StepPanel\nwait 6\n";
    s += "expect-active Frame/Front/EndPanel true\nwait 4\ntap #NextButton\nwait-scene DragToBasketGame\nwait 1.5\n"
         "expect-text Canvas/Question \"" + question + "\"\n";
    for (int i = 1; i <= 5; ++i) s += "drag Canvas/Cards/Card" + std::to_string(i) + " Canvas/Basket\n";
    s += "expect-active Frame/Front/EndPanel true\nwait 4\ntap #NextButton\nwait-scene " + screen +
         "\nexpect-log \"Wrote \"\n";
    return s;
}

TEST_F(NewLessonTest, LessonsFiftyOfBothTracksNeedOnlyContent) {
    addLessons();
    const ProgramResult v = runProgram({"validate", pack().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
    // The folder's name carries a process id, which may hold "50" itself, so look for the lesson's words.
    for (const char* lesson : {"lesson 50 ", "FAP50", "CSP50"})
        EXPECT_EQ(v.out.find(lesson), std::string::npos) << "the new lessons draw a problem or a warning:\n" << v.out;

    const ProgramResult fap = play(lessonScript("FSP", "FAPSelectionScreen", "Clean hands",
                                                {"Soap makes bubbles.", "Dry your hands on a towel."},
                                                "Put every picture in the basket."));
    EXPECT_EQ(fap.exitCode, 0) << fap.out << fap.err;
    const ProgramResult csp = play(lessonScript("CSP", "CSPSelectionScreen", "Malinis na kamay",
                                                {"Patuyuin ang kamay sa tuwalya."}, "Ilagay ang lahat ng larawan sa basket."));
    EXPECT_EQ(csp.exitCode, 0) << csp.out << csp.err;

    // Both lessons were filed under their own index.
    std::ifstream in(root_ / "data/PlayerData.json");
    ASSERT_TRUE(in) << "no PlayerData.json";
    const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(record.find("\"StepByStep\""), std::string::npos) << record;

    // The journal times each lesson in the app's own time, as the record does: the scripts wait at
    // least 15 s of it in each lesson, which a headless run plays in far less time on the wall.
    const ProgramResult report = runProgram({"report", "--data-dir", (root_ / "data").string(), "--format", "csv"});
    ASSERT_EQ(report.exitCode, 0) << report.err;
    std::istringstream rows(report.out);
    std::string row;
    std::getline(rows, row);
    ASSERT_EQ(row.substr(0, row.find(",seconds,")), "document_id,player,track,lesson,times_done,last_done_utc");
    int lessons = 0;
    while (std::getline(rows, row)) {
        std::vector<std::string> cells;
        std::istringstream cellsOf(row);
        for (std::string cell; std::getline(cellsOf, cell, ',');) cells.push_back(cell);
        ASSERT_GT(cells.size(), 6u) << row;
        if (cells[3] != "50") continue;
        ++lessons;
        EXPECT_GE(std::stod(cells[6]), 15.0) << row;
    }
    EXPECT_EQ(lessons, 2) << report.out;
}

// A row that names a lesson the pack does not have, or a slot that is not there, is reported; a
// lesson that plays a scene with no row for it is a warning, and the pack still validates.
TEST_F(NewLessonTest, ValidateChecksThePacksRows) {
    write("records/flows/FAP50.json", {{"type", "ScriptableFlow"}, {"isFAP", true}, {"gameFlowIndex", 50},
                                       {"nameOfScenesInFlow", ordered_json::array({"StepByStep"})}});
    ordered_json scene = read("scenes/StepByStep.json");
    ordered_json* c = componentOf(scene["objects"], "StepByStepScene");
    ASSERT_TRUE(c);
    (*c)["slotRows"] = {{{"track", "CSP"}, {"lesson", 77}, {"slot", "Fap2_1"}}};
    write("scenes/StepByStep.json", scene);
    ProgramResult v = runProgram({"validate", pack().string()});
    EXPECT_EQ(v.exitCode, 1) << v.out;
    EXPECT_NE(v.out.find("StepByStepScene on GameController: slot row 0 (CSP lesson 77, any visit) names a lesson "
                         "that no lesson record of the pack has"),
              std::string::npos)
        << v.out;
    EXPECT_NE(v.out.find("FAP50.json: $.nameOfScenesInFlow[0]: lesson 50 (FAP) plays \"StepByStep\", whose "
                         "StepByStepScene has no content slot for this lesson, so it plays the fallback slot Fap3_2"),
              std::string::npos)
        << v.out;

    (*c)["slotRows"] = {{{"track", "FAP"}, {"lesson", 50}, {"slot", "FAP50_9"}}};
    write("scenes/StepByStep.json", scene);
    v = runProgram({"validate", pack().string()});
    EXPECT_EQ(v.exitCode, 1) << v.out;
    EXPECT_NE(v.out.find("slot row 0 (FAP lesson 50, any visit): no content slot \"FAP50_9\" (add it under \"slots\")"),
              std::string::npos)
        << v.out;
}

}  // namespace
}  // namespace dalawa::testing
