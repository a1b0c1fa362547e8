// The whole program: scripts run headless through the real input path, the interactive driver, the
// validator, and the files a lesson leaves behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ProgramRunner.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own, named by process and test so that runs side by side do
// not meet. The program's data goes in data/ below it; the scripts, packs and installs a test
// makes lie beside that, and TearDown() removes them all together.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dalawa-program-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // extra goes after the common arguments. The fixed seed makes the program's random choices the
    // same on each run, which scripts with fixed answers need.
    std::vector<std::string> headless(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo",
                                      "--data-dir", (dir_ / "data").string(), "--seed", "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::string script(const std::string& name) { return std::string(DALAWA_TEST_DIR) + "/scripts/" + name; }
    fs::path writeScript(const std::string& text) {
        const fs::path p = dir_ / "script.txt";
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before a program is started on the file.
        std::ofstream(p) << text;
        return p;
    }
    // Meant for after the program has exited. A missing or broken record makes the parse throw,
    // which fails the test.
    nlohmann::json playerData() {
        std::ifstream in(dir_ / "data" / "PlayerData.json");
        return nlohmann::json::parse(in);
    }
    fs::path dir_;
};

TEST_F(ProgramTest, ScriptTapsAButtonAndChecksATextHeadless) {
    auto r = runProgram(headless({"--script", script("first_scene.txt")}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ProgramTest, FailingExpectationExitsOneNamingItsLine) {
    const fs::path p = writeScript("expect-scene Start\n# a comment\nexpect-text #Start \"Begin\"\ntap #Start\n");
    auto r = runProgram(headless({"--script", p.string()}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("line 3: #Start shows \"Start\", not \"Begin\""), std::string::npos) << r.err;
}

TEST_F(ProgramTest, CommandsOneByOneOnStandardInput) {
    InteractiveProgram p(headless({"--script", "-"}));
    EXPECT_EQ(p.send("expect-scene Start"), std::vector<std::string>{"ok"});
    EXPECT_EQ(p.send("expect-text #Start \"Begin\""), std::vector<std::string>{"fail: #Start shows \"Start\", not \"Begin\""});
    EXPECT_EQ(p.send("tap #Start"), std::vector<std::string>{"ok"});  // goes on after a failure
    EXPECT_EQ(p.send("wait-scene MainSelection"), std::vector<std::string>{"ok"});
    auto dump = p.send("dump");
    // Room for the scene line, at least one object and the closing "ok". As an ASSERT it also
    // keeps front() and back() below from being called on too short an answer.
    ASSERT_GE(dump.size(), 3u);
    EXPECT_EQ(dump.front(), "scene MainSelection 1");
    EXPECT_EQ(dump.back(), "ok");
    bool sawButton = false;
    // The columns are split by tabs, with the object's path first, its active flag third and its
    // components fifth. Matching at the start of the line ties the components to this one object
    // and lets more text follow.
    for (auto& line : dump)
        if (line.rfind("Canvas/FAP\tFSP\t1\t\tImage,Button,NavigationManager", 0) == 0) sawButton = true;
    EXPECT_TRUE(sawButton);
    EXPECT_EQ(p.send("frobnicate"), std::vector<std::string>{"fail: unknown command \"frobnicate\""});
    // The exit code tells that something failed, not how much: here both the expectation and the
    // unknown command did, and it is still 1.
    EXPECT_EQ(p.finish(), 1);  // one command failed
}

TEST_F(ProgramTest, ExpectationsFailOnWhatIsNotThere) {
    InteractiveProgram p(headless({"--script", "-"}));
    struct Case {
        const char* command;
        const char* answer;
    };
    // The order matters, as all commands go to one program and each meets the state the one before
    // left. The rows above the tap need the Start scene, and the last log line can be found only
    // once the tap has led to MainSelection.
    const Case cases[] = {
        // A missing object is not a hidden one, whichever way the expectation goes.
        {"expect-active Canvas/NoSuchButton false", "fail: no object Canvas/NoSuchButton"},
        {"expect-active #NoSuchTag false", "fail: no object #NoSuchTag"},
        {"expect-active Canvas/NoSuchButton true", "fail: no object Canvas/NoSuchButton"},
        {"expect-active Canvas/Start false", "fail: Canvas/Start is active"},
        {"expect-active Canvas/Start true", "ok"},
        // Lines written while the program started, before the first command, are not the script's.
        {"expect-log \"Random seed\"", "fail: no log line contains \"Random seed\""},
        {"expect-log \"Entered scene Start\"", "fail: no log line contains \"Entered scene Start\""},
        {"tap #Start", "ok"},
        {"wait-scene MainSelection", "ok"},
        {"expect-log \"Entered scene MainSelection\"", "ok"},
    };
    for (const Case& c : cases) EXPECT_EQ(p.send(c.command), std::vector<std::string>{c.answer}) << c.command;
    EXPECT_EQ(p.finish(), 1);
}

// The walk goes from Start to MainSelection and back, then in again through the selection screen
// to Story and StepByStep, and from there back scene by scene to Start. Each command must answer
// with a lone "ok", so a step that goes wrong is named by its own command.
TEST_F(ProgramTest, BackKeyGoesBackThroughTheLessonAndQuitsOnTheFirstScene) {
    InteractiveProgram p(headless({"--script", "-"}));
    for (const char* command :
         // On the track screen the key is the player's badge: back to the first screen to change player.
         {"tap #Guest", "wait-scene MainSelection", "wait 0.5", "back", "wait-scene Start", "wait 0.5",
          "tap #Guest", "wait-scene MainSelection", "wait 0.5", "tap #CSP", "wait-scene CSPSelectionScreen", "wait 0.5", "tap text:\"Aralin 43\"", "wait-scene Story",
          "wait 0.5", "tap Canvas/NextPage", "tap Canvas/NextPage", "tap Canvas/NextPage", "wait 4",
          "tap #NextButton", "wait-scene StepByStep", "wait 0.5",
          // Mid-lesson the key is the scene's Back button: one scene back, the lesson goes on.
          "back", "wait-scene Story", "wait 0.5", "back", "wait-scene CSPSelectionScreen", "wait 0.5",
          // The selection screen's own back button.
          "back", "wait-scene MainSelection", "wait 0.5", "back", "wait-scene Start"})
        EXPECT_EQ(p.send(command), std::vector<std::string>{"ok"}) << command;
    EXPECT_EQ(p.finish(), 0);

    // On the first scene the key ends the program, which exits as a finished script does.
    const fs::path quit = writeScript("back\nexpect-scene Start\n");
    // This needs a program of its own, because the key ends it.
    auto r = runProgram(headless({"--script", quit.string()}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Back on the first scene: quitting"), std::string::npos) << r.err;
    // A script read from a file prints no "ok" lines here, unlike commands on standard input; the
    // quitting message goes to standard error.
    EXPECT_EQ(r.out, "");
}

TEST_F(ProgramTest, TheBundledPackIsFoundFromAnyWorkingFolder) {
    const fs::path elsewhere = dir_ / "elsewhere";  // a working folder with no pack in it
    fs::create_directories(elsewhere);
    const fs::path prefix = dir_ / "prefix";
    const std::string install = std::string("\"") + DALAWA_CMAKE_COMMAND + "\" --install \"" + DALAWA_BINARY_DIR +
                                "\" --prefix \"" + prefix.string() + "\" >/dev/null";
    // The quotes keep paths with spaces whole in the shell. Only standard output is thrown away,
    // so the errors of a failed install still show.
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    // The installed program on its own, without the data folder beside it.
    const fs::path alone = dir_ / "alone" / "dalawa";
    fs::create_directories(alone.parent_path());
    // A hard link is the same file under a second path, with nothing that leads back to the
    // prefix; a symbolic link could be resolved to bin/ there and the pack found after all. Both
    // paths lie below dir_, as a hard link has to stay on one file system.
    fs::create_hard_link(prefix / "bin" / "dalawa", alone);

    struct Case {
        fs::path program;
        bool finds;
    };
    for (const Case& c : {Case{DALAWA_BINARY, true}, Case{prefix / "bin" / "dalawa", true}, Case{alone, false}}) {
        // headless() is not used here because it names the pack with --content, and the point is
        // that the program finds it unaided.
        auto r = runProgramIn(c.program, elsewhere.string(),
                              {"--headless", "--data-dir", (dir_ / "data").string(), "--script", script("first_scene.txt")});
        if (c.finds) {
            EXPECT_EQ(r.exitCode, 0) << c.program << "\n" << r.err;
        } else {
            EXPECT_EQ(r.exitCode, 1) << c.program;
            EXPECT_NE(r.err.find("--content"), std::string::npos) << r.err;
            // The folder named is reached from the program's own: from alone/ one level up to
            // dir_, then share/dalawa/demo. The same steps from prefix/bin lead to
            // prefix/share/dalawa/demo.
            EXPECT_NE(r.err.find((dir_ / "share" / "dalawa" / "demo").string()), std::string::npos) << r.err;
        }
    }
}

TEST_F(ProgramTest, ARelativeScriptScreenshotGoesUnderTheBuildFolderNotTheWorkingFolder) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string name = "shot-" + std::to_string(::getpid()) + ".png";
    auto r = runProgramIn(DALAWA_BINARY, elsewhere.string(),
                          {"--headless", "--data-dir", (dir_ / "data").string(), "--script",
                           writeScript("screenshot " + name + "\n").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(elsewhere / name));
    const fs::path shot = fs::path(DALAWA_BINARY).parent_path() / "screenshots" / name;
    EXPECT_TRUE(fs::exists(shot)) << shot;
    fs::remove(shot);
    // A folder given on the command line still takes them.
    r = runProgramIn(DALAWA_BINARY, elsewhere.string(),
                     {"--headless", "--data-dir", (dir_ / "data").string(), "--screenshot-dir", (dir_ / "shots").string(),
                      "--script", writeScript("screenshot " + name + "\n").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "shots" / name));
}

TEST_F(ProgramTest, SigtermEndsTheProgramWhileItWaitsForInput) {
    InteractiveProgram p(headless({"--script", "-"}));
    ASSERT_EQ(p.send("expect-scene Start"), std::vector<std::string>{"ok"});
    // Now blocked reading standard input, which stays open.
    EXPECT_NE(p.signalAndWait(SIGTERM), -1);
}

TEST_F(ProgramTest, LeftoversOfKilledWritesGoAndAWriteOverTheSizeLimitIsReported) {
    const fs::path stale = dir_ / "data" / "pelkoSave" / ".guest.json.tmp.2147483632.7";
    fs::create_directories(stale.parent_path());
    // The text stops in the middle of a key, as a write cut short would leave it.
    std::ofstream(stale) << "{\"data\": {\"docu";
    // The lesson's end writes the player record, far over a limit of 64 bytes.
    std::ifstream lesson(script("fap_single_scene_lesson.txt"));
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::string text((std::istreambuf_iterator<char>(lesson)), std::istreambuf_iterator<char>());
    // Keeps the lesson's steps up to the first expect-log and asks for the failed write instead.
    // Without an expect-log in the script, find() gives npos and the whole text stays, with the
    // new line added at its end.
    text = text.substr(0, text.find("expect-log")) + "expect-log \"Could not write\"\n";
    auto r = runProgram(headless({"--script", writeScript(text).string()}), "", 64);
    EXPECT_EQ(r.exitCode, 0) << r.err;  // not ended by the file-size signal (128 + 25)
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_NE(r.err.find("Removed 1 temporary files of interrupted writes"), std::string::npos) << r.err;
}

// The end of a lesson played on the demo pack: its card celebrates over the screen until a tap (which
// starts no lesson) or its own end, and not after a lesson left with Home.
TEST_F(ProgramTest, ALessonsEndIsCelebratedOverItsCard) {
    auto r = runProgram(headless({"--script", script("lesson_end_celebration.txt")}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ProgramTest, FapLessonOfOneSceneIsFiledInThePlayerRecord) {
    auto r = runProgram(headless({"--script", script("fap_single_scene_lesson.txt")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = playerData();
    // An ASSERT, because the lines below read element 0 and must not run on an empty list.
    ASSERT_EQ(j["fapSesh"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessionIndex"], 2);
    ASSERT_EQ(j["fapSesh"][0]["sessions"].size(), 1u);
    EXPECT_EQ(j["fapSesh"][0]["sessions"][0]["sessionName"], "FlashingCards");
    // The bound is loose on purpose of timing: it shows that the scene's play was measured,
    // without tying the test to an exact length.
    EXPECT_GT(j["fapSesh"][0]["sessions"][0]["sessionDuration"].get<double>(), 0.5);
    // A track with no finished lesson is still written, as an empty array rather than null.
    EXPECT_EQ(j["cspSesh"], nlohmann::json::array());
    EXPECT_EQ(j["documentId"].get<std::string>().size(), 36u);
}

TEST_F(ProgramTest, CspLessonLeftWithBackFilesNothingAndTheNextIsFiled) {
    auto r = runProgram(headless({"--script", script("csp_lesson_back_out.txt")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = playerData();
    EXPECT_EQ(j["fapSesh"], nlohmann::json::array());
    ASSERT_EQ(j["cspSesh"].size(), 1u);  // only the lesson played to its end
    EXPECT_EQ(j["cspSesh"][0]["sessionIndex"], 2);
    EXPECT_EQ(j["cspSesh"][0]["isFap"], false);
    ASSERT_EQ(j["cspSesh"][0]["sessions"].size(), 2u);
    EXPECT_EQ(j["cspSesh"][0]["sessions"][1]["sessionName"], "MCQuestionnaireThreeChoices");
}

TEST_F(ProgramTest, ValidateNamesEachErrorAndExitsNonZero) {
    // The demo pack has to pass first; otherwise a validator that rejected everything would
    // satisfy the checks below.
    EXPECT_EQ(runProgram({"validate", std::string(DALAWA_SOURCE_DIR) + "/content/demo"}).exitCode, 0);
    // A copy of the first scene with a mistyped component and a missing picture.
    const fs::path pack = dir_ / "pack";
    fs::create_directories(pack / "scenes");
    // The build list and the settings are kept plain, so that the mistakes looked for are the two
    // planted in the scene file.
    std::ofstream(pack / "build.json") << R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})";
    std::ofstream(pack / "settings.json") << R"({"fixedDeltaTime": 0.02, "tags": []})";
    std::ofstream(pack / "scenes/Start.json")
        << R"({"objects": [{"name": "Canvas", "components": [{"type": "Imagee"}, {"type": "Image", "sprite": "nope"}]}]})";
    auto r = runProgram({"validate", pack.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Imagee"), std::string::npos) << r.out;
    // Indexes in the path count from 0, so the second component of the first object is
    // components[1]. Finding this as well as the mistyped name shows that validation goes on after
    // the first error.
    EXPECT_NE(r.out.find("$.objects[0].components[1].sprite"), std::string::npos) << r.out;
    // The same broken first scene cannot be entered: the program says so and exits 1.
    auto run = runProgram({"--headless", "--content", pack.string(), "--data-dir", (dir_ / "data").string()});
    // Here the message is looked for on standard error, while validate prints its findings on
    // standard output.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("first scene"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace dalawa::testing
