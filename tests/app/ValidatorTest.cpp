// The content validator, and the content schema with the type reference that documents it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Schema.h"
#include "app/Validator.h"
#include "platform/GameObject.h"
#include "platform/Utf8.h"

using namespace dalawa::app;
using namespace dalawa::rt;
namespace fs = std::filesystem;

namespace {

// Runs the content validator over fixture packs, and over packs written into temporary folders,
// then compares the file, JSON path and message of what it reports. The later tests generate the
// content schema and its type reference from the registered types and compare them with the files
// under docs. The small record and component types registered first give the fixtures known field
// names to use and misuse, and give the schema tests known entries to look up. Temporary folders
// carry the process id and are emptied before use, and a pack has to be completely written before
// it is validated.
class ValidatorRecord : public Record {
    DALAWA_TYPE(ValidatorRecord, Record)
public:
    const ValidatorRecord* next = nullptr;
    const Sprite* picture = nullptr;
};
DALAWA_REGISTER(ValidatorRecord)
void ValidatorRecord::reflect(TypeBuilder<ValidatorRecord>& t) {
    // The registered strings are the JSON keys the fixtures use, and the registered class name
    // appears in the expected messages, so renaming either one means changing the fixtures and
    // expectations too.
    t.field("next", &ValidatorRecord::next);
    t.field("picture", &ValidatorRecord::picture);
}

// A second record type unrelated to ValidatorRecord, so that an id can exist and still be of the
// wrong type: "notes/hi" placed in the probe's data field must be refused as a ValidatorNote.
class ValidatorNote : public Record {
    DALAWA_TYPE(ValidatorNote, Record)
public:
    std::string text;
};
DALAWA_REGISTER(ValidatorNote)
void ValidatorNote::reflect(TypeBuilder<ValidatorNote>& t) { t.field("text", &ValidatorNote::text); }

// Has a field for each kind of value the broken pack gets wrong: an integer, a picture id, an
// object path and a record id.
class ValidatorProbe : public Component {
    DALAWA_TYPE(ValidatorProbe, Component)
public:
    // The initial value is visible outside the class: the schema test expects it as "default": 0
    // and the reference table as `0`.
    int count = 0;
    const Sprite* picture = nullptr;
    Ref<GameObject> other;
    const ValidatorRecord* data = nullptr;

    // The body is empty because the operation just has to be registered; the schema must then list
    // it as "Reset()" among the bindable operations.
    void Reset() {}
    // A check that the field types cannot express. It adds a bare message, and the broken pack
    // expects that message at the component's own path, $.objects[0].components[7], not at the
    // count field.
    void validateContent(std::vector<std::string>& problems) const override {
        if (count < 0) problems.push_back("count must not be negative");
    }
};
DALAWA_REGISTER(ValidatorProbe)
void ValidatorProbe::reflect(TypeBuilder<ValidatorProbe>& t) {
    // The order of registration matters: the reference table is expected to show count straight
    // after the inherited enabled field.
    t.field("count", &ValidatorProbe::count);
    t.field("picture", &ValidatorProbe::picture);
    t.field("other", &ValidatorProbe::other);
    t.field("data", &ValidatorProbe::data);
    t.op("Reset", &ValidatorProbe::Reset);
}

const std::string kFixtures = std::string(DALAWA_TEST_DIR) + "/app/fixtures";
const std::string kSource = DALAWA_SOURCE_DIR;

// Compares the path texts without touching the disk, so dir must be written the same way as the
// start of file. With dir "/p", "/p/scenes/Start.json" becomes "scenes/Start.json"; forward
// slashes keep it equal to the expected names.
std::string relativeTo(const std::string& file, const std::string& dir) {
    return fs::path(file).lexically_relative(dir).generic_string();
}

// A file that cannot be opened gives an empty string and no failure, so callers that compare two
// texts must rule out both being empty.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Validator, NamesEveryBrokenPlaceWithItsFileAndPath) {
    const std::string dir = kFixtures + "/broken";
    struct Expected {
        std::string file, path, message;
    };
    // The order is part of what is tested, since the results are compared index by index. The
    // malformed file has an empty path because its place is given as a line and column in the
    // message.
    const std::vector<Expected> expected = {
        {"build.json", "$.scenes[1].file", "missing file \"scenes/Gone.json\""},
        {"build.json", "$.scenes[2].index", "duplicate build index 0 (also at $.scenes[0])"},
        {"scenes/Malformed.json", "", "malformed JSON at line 3, column 18"},
        {"records/items/one.json", "$.next", "no record \"items/two\""},
        {"scenes/Orphan.json", "$.objects[0].components[0].cont", "unknown field \"cont\" of ValidatorProbe"},
        {"scenes/Start.json", "$.objects[0].components[0].type", "unknown component type \"Nothing\""},
        {"scenes/Start.json", "$.objects[0].children[0].tag", "unknown tag \"Plyer\""},
        {"scenes/Start.json", "$.objects[0].components[1].colour", "unknown field \"colour\" of ValidatorProbe"},
        {"scenes/Start.json", "$.objects[0].components[2].count", "expected an integer, found a string (\"three\")"},
        {"scenes/Start.json", "$.objects[0].components[3].other", "no object at path \"Canvas/Nowhere\""},
        {"scenes/Start.json", "$.objects[0].components[4].data", "no record \"items/none\""},
        {"scenes/Start.json", "$.objects[0].components[5].picture", "no picture \"pics/none\""},
        {"scenes/Start.json", "$.objects[0].components[6].data", "record \"notes/hi\" is a ValidatorNote, expected a ValidatorRecord"},
        {"scenes/Start.json", "$.objects[0].components[7]", "count must not be negative"},
        {"resources/Bad.json", "$.components[0].picture", "expected picture id, found an integer (5)"},
    };
    const std::vector<ContentError> found = validatePack(dir);
    // Besides explaining a failure, this text is the expected body of the printed report further
    // down, so runValidate must print the same errors in the same form and order.
    std::string all;
    for (const auto& e : found) all += e.str() + "\n";
    // Has to stop the test on a mismatch, because the loop below indexes found by the positions of
    // expected.
    ASSERT_EQ(found.size(), expected.size()) << all;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(relativeTo(found[i].file, dir), expected[i].file) << found[i].str();
        EXPECT_EQ(found[i].path, expected[i].path) << found[i].str();
        // The expected message is a fragment, so wording around it may change, while file and path
        // must match exactly.
        EXPECT_NE(found[i].message.find(expected[i].message), std::string::npos) << found[i].str();
    }

    std::ostringstream out;
    // The result is 1 however many errors there are; the count of 15 is in the last line of the
    // report.
    EXPECT_EQ(runValidate(dir, out), 1);
    EXPECT_EQ(out.str(), all + "15 errors in " + dir + "\n");
}

// What each file allows but the run then trips on: lessons that cannot play, managers without their
// component, a save folder outside the data folder, anchors off the parent's rectangle.
TEST(Validator, ReportsWhatTheRunWouldTripOn) {
    // The process id keeps test processes that run at the same time apart. Clearing the folder
    // first matters because a failed ASSERT leaves the test before its final cleanup.
    const fs::path dir = fs::temp_directory_path() / ("dalawa-validator-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // LoadingManager.json is the counterexample: its component sits on the child "Fader", and no
    // error is expected, so a manager's component may be below the root. AudioManager.json has no
    // component anywhere and must be reported.
    const std::map<std::string, std::string> files = {
        {"build.json", R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"}]})"},
        {"settings.json", R"({"tags": []})"},
        {"scenes/Start.json", R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1.5, 1]}}]})"},
        {"records/flows/Empty.json", R"({"type": "ScriptableFlow", "isFAP": true, "gameFlowIndex": 1})"},
        {"records/flows/Typo.json", R"({"type": "ScriptableFlow", "gameFlowIndex": 2, "nameOfScenesInFlow": ["Start", "Strat"]})"},
        {"resources/Prefabs/Managers/AudioManager.json", R"({"name": "AudioManager", "transform": {}})"},
        {"resources/Prefabs/Managers/GameManager.json",
         R"({"name": "GameManager", "components": [{"type": "GameManager", "saveLocation": "../elsewhere/"}]})"},
        {"resources/Prefabs/Managers/LoadingManager.json",
         R"({"name": "LoadingManager", "children": [{"name": "Fader", "components": [{"type": "LoadingManager"}]}]})"},
    };
    for (const auto& [rel, text] : files) {
        // An output stream does not create folders, so the parents must exist first. The stream on
        // the next line is a temporary that closes at the end of its statement, so the text is on
        // disk before validation reads it.
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    struct Expected {
        std::string file, path, message;
    };
    // The scene comes first, then the manager resources, then the flows. In the last entry "Start"
    // is a known scene and "Strat" is not, so the path points at index 1 of the list.
    const std::vector<Expected> expected = {
        {"scenes/Start.json", "$.objects[0].rect.anchorMax", "anchorMax [1.5,1] is outside 0 to 1"},
        {"resources/Prefabs/Managers/AudioManager.json", "$.components",
         "the manager resource \"Prefabs/Managers/AudioManager\" has no AudioManager component"},
        {"resources/Prefabs/Managers/GameManager.json", "$.components[0]",
         "saveLocation \"../elsewhere/\" must be a folder inside the data folder"},
        {"records/flows/Empty.json", "$.nameOfScenesInFlow", "a lesson with no scenes never starts"},
        {"records/flows/Typo.json", "$.nameOfScenesInFlow[1]", "no scene \"Strat\" in the build list"},
    };
    const std::vector<ContentError> found = validatePack(dir.string());
    std::string all;
    for (const auto& e : found) all += e.str() + "\n";
    ASSERT_EQ(found.size(), expected.size()) << all;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(relativeTo(found[i].file, dir.string()), expected[i].file) << found[i].str();
        EXPECT_EQ(found[i].path, expected[i].path) << found[i].str();
        EXPECT_NE(found[i].message.find(expected[i].message), std::string::npos) << found[i].str();
    }
    fs::remove_all(dir);
}

// A controller that finds the end panel ("Next") or the feedback panel ("FeedbackManager") by tag
// when it runs is reported when its scene holds no such object; the picture scene "Fap4_2_Play"
// needs no feedback panel.
TEST(Validator, ReportsTaggedObjectsAnActivityLooksFor) {
    const fs::path dir = fs::temp_directory_path() / ("dalawa-validator-tags-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Used for both the Fap4_2_Play and the Csp4_2_Play scene. It has a "Next" object but no
    // "FeedbackManager", so the scene name in build.json alone decides that the second is reported
    // and the first is not.
    const std::string pictures = R"({"objects": [{"name": "Next", "tag": "Next"},
        {"name": "GameController", "components": [{"type": "MultipleChoiceIllustrationsScene"}]}]})";
    // Framed.json holds both tagged objects as children, with the end panel inactive, and must not
    // be reported: nested and inactive objects count as present. Wheel.json lacks both tags, yet
    // its controller is reported for "Next" alone.
    const std::map<std::string, std::string> files = {
        {"build.json", R"({"scenes": [{"index": 0, "name": "Start", "file": "scenes/Start.json"},
                        {"index": 1, "name": "SpinTheWheel", "file": "scenes/Wheel.json"},
                        {"index": 2, "name": "Fap4_2_Play", "file": "scenes/Fap.json"},
                        {"index": 3, "name": "Csp4_2_Play", "file": "scenes/Csp.json"},
                        {"index": 4, "name": "Framed", "file": "scenes/Framed.json"}]})"},
        {"settings.json", R"({"tags": ["Next", "FeedbackManager"]})"},
        {"scenes/Start.json", R"({"objects": [{"name": "Canvas"}]})"},
        {"scenes/Wheel.json", R"({"objects": [{"name": "GameController", "components": [{"type": "SpinTheWheelScene"}]}]})"},
        {"scenes/Fap.json", pictures},
        {"scenes/Csp.json", pictures},
        {"scenes/Framed.json", R"({"objects": [{"name": "Frame", "children": [{"name": "EndPanel", "tag": "Next", "active": false},
            {"name": "Feedback", "tag": "FeedbackManager"}]},
            {"name": "GameController", "components": [{"type": "MultipleChoiceIllustrationsScene"}, {"type": "SpinTheWheelScene"}]}]})"},
    };
    for (const auto& [rel, text] : files) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    // Keeps just the messages about tagged objects, so other findings in these very small packs do
    // not affect the result.
    std::vector<std::string> tagged;
    for (const ContentError& e : validatePack(dir.string()))
        if (e.message.find("looks for an object tagged") != std::string::npos)
            tagged.push_back(relativeTo(e.file, dir.string()) + ": " + e.message);
    // Csp.json is expected before Wheel.json although build.json lists it later, at index 3
    // against 1, so the report does not follow the build index.
    const std::vector<std::string> expected{
        "scenes/Csp.json: MultipleChoiceIllustrationsScene on GameController looks for an object tagged "
        "\"FeedbackManager\" when it runs; the scene has none (the activity frame holds it)",
        "scenes/Wheel.json: SpinTheWheelScene on GameController looks for an object tagged \"Next\" when it runs; "
        "the scene has none (the activity frame holds it)",
    };
    EXPECT_EQ(tagged, expected);
    fs::remove_all(dir);
}

TEST(Validator, GoodPacksValidateClean) {
    for (const std::string& dir : {kFixtures + "/good", kSource + "/content/demo"}) {
        std::ostringstream out;
        EXPECT_EQ(runValidate(dir, out), 0) << out.str();
        // The demo pack keeps lessons that play a table's fallback slot on purpose: warnings only.
        std::istringstream lines(out.str());
        std::string line, last;
        while (std::getline(lines, line)) {
            // Searching backwards from position 0 tests whether the line starts with the prefix.
            // Individual warnings and the closing "no errors" line are skipped; a line that
            // remains must mention a warning, so an error line fails the test.
            if (line.rfind("warning: ", 0) == 0 || line == dir + ": no errors") continue;
            last = line;
            EXPECT_TRUE(line.find(" warning") != std::string::npos) << line;
        }
        EXPECT_NE(out.str().find(dir + ": no errors\n"), std::string::npos) << out.str();
    }
    std::ostringstream out;
    // A folder that does not exist gives one error and result 1, and the summary uses the singular
    // "1 error".
    EXPECT_EQ(runValidate(kFixtures + "/none", out), 1);
    EXPECT_EQ(out.str(), kFixtures + "/none: no content pack folder here\n1 error in " + kFixtures + "/none\n");
}

// Bytes that are not UTF-8 in a pack file: the file is refused with the place named in words
// (JSON path, line, column), and nothing of the broken bytes reaches the report.
TEST(Validator, NamesInvalidUtf8ByItsPlace) {
    struct Case {
        std::string file, text, path, where;
    };
    // Columns count from 1. In the first case the opening quote of the value is column 37 and
    // "items/" fills 38 to 43, so the bad byte is at 44. The last case puts the bytes in a key: ED
    // A0 80 encodes a surrogate, which UTF-8 forbids, and the path shows one replacement character
    // for each of the three bytes.
    const std::vector<Case> cases = {
        {"records/items/two.json", "{\"type\": \"ValidatorRecord\", \"next\": \"items/\xF1one\"}", "$.next", "line 1, column 44 (byte 0xF1)"},
        {"scenes/Start.json", "{\"objects\": [\n  {\"name\": \"Bo\xC3\", \"tag\": \"Player\"}]}", "$.objects[0].name", "line 2, column 15 (byte 0xC3)"},
        {"resources/Parts/Piece.json", "{\"name\": \"Piece\", \"components\": [{\"type\": \"ValidatorProbe\", \"\xED\xA0\x80\": 1}]}",
         "$.components[0].\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "(byte 0xED)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path dir = fs::temp_directory_path() / ("dalawa-utf8-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(kFixtures + "/good", dir, fs::copy_options::recursive);
        // Replaces one file of the copied good pack. Binary mode writes the bytes exactly as
        // given, which the expected column depends on.
        std::ofstream(dir / c.file, std::ios::binary | std::ios::trunc) << c.text;
        const std::vector<ContentError> found = validatePack(dir.string());
        const auto it = std::find_if(found.begin(), found.end(), [&](const ContentError& e) {
            return relativeTo(e.file, dir.string()) == c.file && e.message.find("invalid UTF-8") != std::string::npos;
        });
        // Must stop the test when nothing matches, since the iterator is dereferenced below. The
        // message checks for an empty list before it reads the first error.
        ASSERT_NE(it, found.end()) << (found.empty() ? "no errors" : found[0].str());
        EXPECT_EQ(it->path, dalawa::rt::utf8::repaired(c.path));
        EXPECT_NE(it->message.find(c.where), std::string::npos) << it->message;
        std::ostringstream out;
        EXPECT_EQ(runValidate(dir.string(), out), 1);
        EXPECT_TRUE(dalawa::rt::utf8::valid(out.str())) << out.str();
        fs::remove_all(dir);
    }
}

// A controller's slots are the fields its table registers: a slot the table does not name is an
// unknown field, and the table's own checks report empty slots and records that do not fit.
TEST(Validator, ReportsSlotsFromTheControllersTable) {
    const std::string dir = kFixtures + "/slots";
    const std::vector<ContentError> found = validatePack(dir);
    std::string all;
    for (const auto& e : found) all += e.str() + "\n";
    // True when an error in this one scene file has exactly this path and contains the message, so
    // further errors in the pack do not matter.
    auto reported = [&](const std::string& path, const std::string& message) {
        return std::any_of(found.begin(), found.end(), [&](const ContentError& e) {
            return relativeTo(e.file, dir) == "scenes/MCOneImageTwoChoices.json" && e.path == path &&
                   e.message.find(message) != std::string::npos;
        });
    };
    const std::string gm = "$.objects[0].components[0]";
    EXPECT_TRUE(reported(gm + ".FAP5_9", "unknown field \"FAP5_9\" of MCOneImageTwoChoicesGM")) << all;
    EXPECT_TRUE(reported(gm, "content slot FAP5_2[0]: record \"questions/bare\" has no objects")) << all;
    EXPECT_TRUE(reported(gm, "content slot CSP36_4 is empty")) << all;
    // The slot does hold an entry, a record that does not fit, so it must be reported for that
    // record and not as empty as well.
    EXPECT_FALSE(reported(gm, "content slot FAP5_2 is empty")) << all;
}

// A lesson that plays a scene whose controller has no slot of its own for it plays the table's
// fallback (or nothing): a warning names the lesson, the scene, the controller and what it plays,
// and does not fail the run. The demo's CSP lesson 2 has no such scene.
TEST(Validator, WarnsOfALessonThatPlaysAFallbackSlot) {
    const fs::path dir = fs::temp_directory_path() / ("dalawa-fallback-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(kFixtures + "/slots", dir, fs::copy_options::recursive);
    // Without the unknown slot field, so that the scene builds.
    const fs::path scene = dir / "scenes" / "MCOneImageTwoChoices.json";
    std::string text = readFile(scene.string());
    const std::size_t at = text.find("\"FAP5_9\"");
    // Without this stop, a fixture that lost the field would make the replace below throw, because
    // its position would be past the end of the text.
    ASSERT_NE(at, std::string::npos);
    // The 8 counts the six characters of the name and its two quotes. Searching with the quotes
    // matches the whole key, not part of a longer one.
    text.replace(at, 8, "\"FAP612\"");
    std::ofstream(scene, std::ios::trunc) << text;
    fs::create_directories(dir / "records" / "flows");
    // Writes a lesson of one scene. The flag is spelled out as a word because a stream prints a
    // bool as 1 or 0 by default, which is not a JSON boolean.
    auto flow = [&](const std::string& name, bool fap, int lesson) {
        std::ofstream(dir / "records" / "flows" / (name + ".json"))
            << "{\"type\": \"ScriptableFlow\", \"isFAP\": " << (fap ? "true" : "false") << ", \"gameFlowIndex\": " << lesson
            << ", \"nameOfScenesInFlow\": [\"MCOneImageTwoChoices\"]}";
    };
    // FAP lesson 5 must raise no warning and CSP lesson 77 must raise one, which together prove
    // that the warning depends on the lesson and not on the scene alone.
    flow("own", true, 5);
    flow("other", false, 77);
    std::vector<ContentError> warnings;
    // The returned errors are ignored here, since warnings are collected separately through the
    // second argument.
    validatePack(dir.string(), &warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(relativeTo(warnings[0].file, dir.string()), "records/flows/other.json");
    EXPECT_EQ(warnings[0].path, "$.nameOfScenesInFlow[0]");
    EXPECT_NE(warnings[0].message.find("lesson 77 (CSP) plays \"MCOneImageTwoChoices\", whose MCOneImageTwoChoicesGM has "
                                       "no content slot for this lesson, so it plays the fallback slot "),
              std::string::npos)
        << warnings[0].message;
    fs::remove_all(dir);

    // The vector is reused. An entry left from the first run could not disturb the check, because
    // it says "lesson 77 (CSP)" and not "lesson 2 (CSP)".
    validatePack(kSource + "/content/demo", &warnings);
    for (const ContentError& w : warnings) EXPECT_EQ(w.message.find("lesson 2 (CSP)"), std::string::npos) << w.str();
}

// Every text of the pack is written in both languages: a record that lacks one, or leaves it blank,
// is reported naming the record and the language, and so is a label component with nothing to show.
TEST(Validator, ReportsATextOrClipThatLacksALanguage) {
    const std::string dir = kFixtures + "/languages";
    const std::vector<ContentError> found = validatePack(dir);
    std::string all;
    for (const auto& e : found) all += e.str() + "\n";
    struct Case {
        const char* file;
        const char* path;
        const char* message;
    };
    // Entry 0 is the English one and entry 1 the Filipino one. The cat record appears twice with
    // the same file and path, so the message tells its two errors apart.
    const Case cases[] = {
        {"records/labels/home.json", "$", "text lacks Filipino (entry 1)"},
        {"records/labels/back.json", "$", "text has an empty Filipino text"},
        {"records/things/cat.json", "$", "voiceOver lacks the English clip (entry 0)"},
        {"records/things/cat.json", "$", "voiceOver lacks the Filipino clip (entry 1)"},
        {"scenes/Start.json", "$.objects[0].components[1]", "LanguageLabel has no label"},
        {"scenes/Start.json", "$.objects[1].components[0]", "LanguageLabel has no Text on its object"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const ContentError& e) {
            return relativeTo(e.file, dir) == c.file && e.path == c.path && e.message.find(c.message) != std::string::npos;
        })) << c.message << "\n" << all;
    }
    // A record with both languages, and a label on a text, are not reported.
    for (const ContentError& e : found) {
        EXPECT_NE(relativeTo(e.file, dir), "records/labels/next.json") << e.str();
        EXPECT_NE(e.path, "$.objects[2].components[1]") << e.str();
    }
    // The loop above shows that the expected errors are there; the equal count shows that nothing
    // else was reported.
    EXPECT_EQ(found.size(), std::size(cases)) << all;
}

// The texts a child acts on each need a spoken clip: on the demo pack with one clip taken away, the
// validator names the word that lost its voice (and the record it is shown by), and only that one.
TEST(Validator, NamesATextAChildActsOnThatHasNoClip) {
    const fs::path dir = fs::temp_directory_path() / ("dalawa-spoken-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Linked, not copied: only the link of the one clip is removed, never the pack's file.
    fs::copy(kSource + "/content/demo", dir, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    // Removing a hard link leaves the pack's own file in place, but writing into a file of this
    // folder would change the pack as well. Hard links also need the temporary folder to be on the
    // same file system as the source tree.
    fs::remove(dir / "clips/en/questions/column-fruits.ogg");
    const std::vector<ContentError> found = validatePack(dir.string());
    std::vector<std::string> unspoken;
    for (const ContentError& e : found)
        if (e.message.find("is acted on by a child but has no spoken clip") != std::string::npos) {
            // The finding is in the returned list like the errors of the other tests, but must be
            // marked as not blocking.
            EXPECT_FALSE(e.blocking) << e.str();
            // The error is filed under the activity frame; the record that shows the word is named
            // inside the message.
            EXPECT_EQ(relativeTo(e.file, dir.string()), "resources/UI/ActivityFrame.json");
            unspoken.push_back(e.message.substr(0, e.message.find(" is acted on")));
        }
    // Compares the whole list, so a second text without a clip in the demo pack would fail here
    // too.
    EXPECT_EQ(unspoken, (std::vector<std::string>{"the text \"Fruits\" (English, records/columns/fruits-animals-en)"}));
    fs::remove_all(dir);
}

TEST(Schema, DescribesEveryTypeFromTheRegistry) {
    const Json schema = contentSchema();
    EXPECT_EQ(schema["$schema"], "https://json-schema.org/draft/2020-12/schema");
    // Indexing a const Json does not add a missing key; in the nlohmann library the key must
    // already exist, so the names looked up here have to be present.
    const Json& defs = schema["$defs"];
    const Json& probe = defs["ValidatorProbe"];
    EXPECT_EQ(probe["properties"]["type"], Json({{"const", "ValidatorProbe"}}));
    // The whole property is compared, so an extra or missing key in it fails the test, not just a
    // wrong value.
    EXPECT_EQ(probe["properties"]["count"], Json({{"type", "integer"}, {"description", "integer"}, {"default", 0}}));
    EXPECT_EQ(probe["properties"]["enabled"]["default"], true);  // base fields too
    // A record pointer that is null by default appears in the schema as an empty id, not as null.
    EXPECT_EQ(probe["properties"]["data"]["default"], "");
    // The schema's counterpart of the validator's "unknown field" error: a key the type does not
    // register is refused.
    EXPECT_EQ(probe["additionalProperties"], false);
    EXPECT_NE(probe["description"].get<std::string>().find("Bindable operations: Reset()."), std::string::npos);
    EXPECT_EQ(defs["ValidatorRecord"]["properties"]["next"]["description"], "ValidatorRecord record id");

    const Json& componentTypes = defs["component"]["properties"]["type"]["enum"];
    auto listed = [](const Json& list, const char* n) { return std::find(list.begin(), list.end(), n) != list.end(); };
    EXPECT_TRUE(listed(componentTypes, "ValidatorProbe"));
    EXPECT_FALSE(listed(componentTypes, "Transform"));  // given by "rect" / "transform", never listed
    EXPECT_FALSE(listed(componentTypes, "Component"));
    EXPECT_TRUE(listed(defs["record"]["properties"]["type"]["enum"], "ValidatorNote"));
    EXPECT_FALSE(listed(defs["record"]["properties"]["type"]["enum"], "ValidatorProbe"));
    EXPECT_TRUE(defs["rect"]["properties"].contains("anchorMin"));
    EXPECT_FALSE(defs["rect"]["properties"].contains("position"));  // a rect is placed by its anchors

    const std::string table = typeReference(schema);
    // The fragment stops after the count row, so this checks the heading, the operations and the
    // order of the first rows without fixing how the later fields are described.
    EXPECT_NE(table.find("#### ValidatorProbe\n\nThe ValidatorProbe component. Bindable operations: Reset().\n\n"
                         "| field | value | default |\n|---|---|---|\n| `enabled` | boolean | `true` |\n"
                         "| `count` | integer | `0` |\n"),
              std::string::npos)
        << table;
}

// The shipped schema must be what the program generates; the program's registry has no test types.
TEST(Schema, ShippedFileIsTheGeneratedOne) {
    std::string generated;
    // popen passes the command to a shell, so the quotes keep a program path with spaces in one
    // piece.
    FILE* pipe = ::popen((std::string("\"") + DALAWA_BINARY + "\" schema").c_str(), "r");
    ASSERT_TRUE(pipe);
    char buf[4096];
    // Appends exactly the n bytes read, as the buffer has no terminating zero. An output of 10000
    // bytes would arrive as at most 4096 at a time until a read returns 0.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) generated.append(buf, n);
    // Closing waits for the program and returns its status, so this must follow the reading; a
    // nonzero status means the collected text cannot be relied on.
    ASSERT_EQ(::pclose(pipe), 0);
    // Needed before the comparison: readFile gives an empty string for a missing file, which would
    // equal an empty output.
    ASSERT_FALSE(generated.empty()) << "dalawa schema printed nothing";
    EXPECT_TRUE(readFile(kSource + "/docs/content.schema.json") == generated)
        << "docs/content.schema.json is out of date; regenerate it with: bash tools/regen-docs.sh";
}

TEST(Schema, FormatDocumentCarriesTheTypeReference) {
    const std::string doc = readFile(kSource + "/docs/content-format.md");
    // The begin marker includes its line break and the end marker does not, so the text between
    // them starts on a new line and keeps its own last line break.
    const std::string begin = "<!-- type reference: begin -->\n", end = "<!-- type reference: end -->";
    const auto b = doc.find(begin), e = doc.find(end);
    // The order check protects the length computed below: it is unsigned, and an end marker before
    // the begin marker would wrap it to a huge number.
    ASSERT_TRUE(b != std::string::npos && e != std::string::npos && b < e) << "the markers are missing";
    // The last argument turns exceptions off, so text that is not JSON, including the empty string
    // of a missing file, gives a discarded value that the next line catches.
    const Json shipped = Json::parse(readFile(kSource + "/docs/content.schema.json"), nullptr, false);
    ASSERT_FALSE(shipped.is_discarded());
    // Built from the shipped schema and not from contentSchema(), because this test program's
    // registry also holds the types registered above and they would appear in the reference.
    const std::string expected = typeReference(shipped);
    EXPECT_TRUE(doc.substr(b + begin.size(), e - b - begin.size()) == expected)
        << "docs/content-format.md's type reference is out of date; regenerate it with: bash tools/regen-docs.sh";
}

}  // namespace
