// The scene catalogue: the built-in facts of the demo pack's scene names, and a pack's build list
// adding to them and changing them per scene, with its mistakes reported at their place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/SceneCatalogue.h"

namespace dalawa {
namespace {

namespace fs = std::filesystem;

// Failures here point at the embedded data file as well as at the lookups, since each expected
// value below is a fact stored there.
TEST(SceneCatalogue, BuiltInFacts) {
    const SceneCatalogue& c = SceneCatalogue::builtIn();
    // Read from the data file the build embeds, every entry of it.
    for (const rt::ContentError& p : SceneCatalogue::builtInProblems()) ADD_FAILURE() << p.path << ": " << p.message;
    // Whole vectors are compared, so order counts as well as content. The list is not
    // alphabetical, and moving a scene in the data fails this check.
    EXPECT_EQ(c.repeatableScenes(),
              (std::vector<std::string>{"OrganizeTheItemsGame", "OrganizeTheWordsGame", "ReflectionGame",
                                        "MCOneImageThreeChoices", "MCOneImageTwoChoices", "MCOneQuestionThreeImages",
                                        "MCQuestionnaireThreeChoices", "MCQuestionnaireTwoChoices", "StepByStep", "Story",
                                        "MatchingWordsToImageGame"}));
    EXPECT_FALSE(c.repeatable("MCOneQuestionTwoImage"));
    EXPECT_EQ(c.instructionPosition("StepByStep"), 8);
    EXPECT_EQ(c.instructionPosition("stepbystep"), -1);  // names are exact
    // Each range is probed at its edges: 601 and 628 give the FAP6 screen while 600 and 629 give
    // an empty string, so both ends are inclusive. An empty string means that no screen claims the
    // lesson.
    struct {
        int lesson;
        const char* screen;
    } const returns[] = {{600, ""}, {601, "FAP6SelectionScreen"}, {628, "FAP6SelectionScreen"}, {629, ""},
                         {704, "FAP7SelectionScreen"}, {3001, "FAP30SelectionScreen"}, {3006, ""}, {50, ""}};
    for (const auto& r : returns) EXPECT_EQ(c.subSelectionFor(r.lesson), r.screen) << r.lesson;
    // The scene name stays the same in every row, so the build index alone decides: 4 to 22 give
    // 2, 23 to 32 give 3, and the neighbours 3 and 33 give -1 for no home.
    struct {
        int buildIndex;
        int home;
    } const homes[] = {{3, -1}, {4, 2}, {22, 2}, {23, 3}, {32, 3}, {33, -1}};
    for (const auto& h : homes) EXPECT_EQ(c.homeScreen("AnyScene", h.buildIndex), h.home) << h.buildIndex;
}

class SceneCataloguePack : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the folder name, so SetUp empties it first.
        dir_ = fs::temp_directory_path() / ("dalawa-catalogue-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "settings.json") << R"({"tags": []})";
        for (const char* s : {"Start", "StepsTwo", "Story", "FAP8Screen", "Broken"})
            std::ofstream(dir_ / "scenes" / (std::string(s) + ".json")) << R"({"objects": []})";
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<rt::ContentPack> load(const std::string& buildList, std::vector<rt::ContentError>& errors) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the pack is read. Opening also truncates, so a test may call this
        // repeatedly with different lists.
        std::ofstream(dir_ / "build.json") << buildList;
        return rt::ContentPack::load(dir_.string(), errors);
    }
    fs::path dir_;
};

TEST_F(SceneCataloguePack, BuildListEntriesAddAndChangeFacts) {
    std::vector<rt::ContentError> errors;
    auto pack = load(R"({"scenes": [
        {"index": 0, "name": "Start", "file": "scenes/Start.json"},
        {"index": 40, "name": "StepsTwo", "file": "scenes/StepsTwo.json",
         "catalogue": {"instruction": 8, "repeatable": true, "home": 3}},
        {"index": 5, "name": "Story", "file": "scenes/Story.json", "catalogue": {"repeatable": false}},
        {"index": 41, "name": "FAP8Screen", "file": "scenes/FAP8Screen.json", "catalogue": {"lessons": [801, 810]}}
    ]})",
                     errors);
    ASSERT_TRUE(pack);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    ASSERT_TRUE(errors.empty()) << errors.front().str();
    std::vector<rt::ContentError> problems;
    const SceneCatalogue c = SceneCatalogue::of(pack.get(), &problems);
    EXPECT_TRUE(problems.empty()) << problems.front().str();
    EXPECT_EQ(c.instructionPosition("StepsTwo"), 8);
    EXPECT_EQ(c.instructionPosition("Story"), 11);  // kept: the entry changes only what it names
    EXPECT_TRUE(c.repeatable("StepsTwo"));
    EXPECT_FALSE(c.repeatable("Story"));
    const std::vector<std::string> repeatable = c.repeatableScenes();
    // A scene the pack makes repeatable goes after the built-in ones.
    EXPECT_EQ(repeatable.back(), "StepsTwo");
    // Story is in the built-in list, so a false entry has to take it out of the list and not only
    // change the answer of repeatable().
    EXPECT_EQ(std::count(repeatable.begin(), repeatable.end(), "Story"), 0);
    EXPECT_EQ(c.homeScreen("StepsTwo", 40), 3);
    // Story's entry names no home, so its build index 5 falls in the built-in range 4 to 22 and
    // gives 2.
    EXPECT_EQ(c.homeScreen("Story", 5), 2);
    // 805 lies inside the entry's lessons 801 to 810, and the answer is the name of the scene
    // carrying that entry.
    EXPECT_EQ(c.subSelectionFor(805), "FAP8Screen");
    EXPECT_EQ(c.subSelectionFor(601), "FAP6SelectionScreen");
}

TEST_F(SceneCataloguePack, MistakesAreReportedAtTheirPlace) {
    struct Case {
        const char* catalogue;
        const char* place;
        const char* message;
    };
    // Each row holds a single mistake, because the loop expects exactly one problem. The home is
    // -3 since -1 is still accepted, and the lessons have the right type but run backwards.
    const Case cases[] = {
        {R"({"instruction": "eight"})", ".instruction", "expected a whole number of at least -1"},
        {R"({"home": -3})", ".home", "expected a whole number of at least -1"},
        {R"({"repeatable": 1})", ".repeatable", "expected true or false"},
        {R"({"lessons": [810, 801]})", ".lessons", "the first and last lesson"},
        {R"({"repeat": true})", ".repeat", "unknown member \"repeat\""},
    };
    for (const Case& k : cases) {
        std::vector<rt::ContentError> errors;
        auto pack = load(std::string(R"({"scenes": [{"index": 0, "name": "Broken", "file": "scenes/Broken.json", "catalogue": )") +
                             k.catalogue + "}]}",
                         errors);
        // A wrong member does not stop the pack from loading; it comes to light only when the
        // catalogue is made from the pack.
        ASSERT_TRUE(pack) << k.catalogue;
        std::vector<rt::ContentError> problems;
        SceneCatalogue::of(pack.get(), &problems);
        ASSERT_EQ(problems.size(), 1u) << k.catalogue;
        EXPECT_EQ(problems[0].path, std::string("$.scenes[0].catalogue") + k.place) << k.catalogue;
        EXPECT_NE(problems[0].message.find(k.message), std::string::npos) << problems[0].str();
    }
    std::vector<rt::ContentError> errors;
    // A catalogue that is not an object is reported by the pack's own loading, so it arrives in
    // errors and no catalogue is built here.
    load(R"({"scenes": [{"index": 0, "name": "Broken", "file": "scenes/Broken.json", "catalogue": 3}]})", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("an object"), std::string::npos) << errors[0].str();
}

}  // namespace
}  // namespace dalawa
