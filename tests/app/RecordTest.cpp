// The player record across runs of the real program: continued, moved aside when unreadable, kept
// by one copy at a time, and whole after a kill at any moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <cstdio>

#include <sqlite3.h>

#include "ProgramRunner.h"
#include "core/Journal.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;
using Ordered = nlohmann::ordered_json;

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dalawa-record-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path data() const { return dir_ / "data"; }
    std::vector<std::string> headless(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo",
                                      "--data-dir", data().string(), "--seed", "3"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    std::vector<std::string> script(const std::string& name) {
        return headless({"--script", std::string(DALAWA_TEST_DIR) + "/scripts/" + name});
    }
    static std::string readText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    Ordered record(const fs::path& p) { return Ordered::parse(readText(p)); }
    fs::path dir_;
};

// The record's members in their order and types; false with what is wrong.
::testing::AssertionResult wellFormed(const std::string& text) {
    const Ordered j = Ordered::parse(text, nullptr, false);
    if (j.is_discarded()) return ::testing::AssertionFailure() << "not JSON: " << text.substr(0, 80);
    const std::vector<std::string> members{"fapSesh", "cspSesh", "documentId", "fullName",
                                           "id",      "dateJoined", "lastSync", "studentPhoto"};
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    if (keys != members) return ::testing::AssertionFailure() << "members: " << j.dump();
    for (const char* track : {"fapSesh", "cspSesh"}) {
        if (!j[track].is_array()) return ::testing::AssertionFailure() << track << " is not an array";
        for (const auto& log : j[track]) {
            std::vector<std::string> k;
            for (auto it = log.begin(); it != log.end(); ++it) k.push_back(it.key());
            if (k != std::vector<std::string>{"isFap", "sessionIndex", "sessions"} || !log["isFap"].is_boolean() ||
                !log["sessionIndex"].is_number_integer() || !log["sessions"].is_array())
                return ::testing::AssertionFailure() << "lesson log: " << log.dump();
            for (const auto& visit : log["sessions"])
                if (!visit["sessionName"].is_string() || !visit["sessionDuration"].is_number() || visit.size() != 2)
                    return ::testing::AssertionFailure() << "visit: " << visit.dump();
        }
    }
    for (std::size_t i = 2; i < members.size(); ++i)
        if (!j[members[i]].is_string()) return ::testing::AssertionFailure() << members[i] << " is not a string";
    return ::testing::AssertionSuccess();
}

std::set<std::string> lessonsOf(const Ordered& j) {
    std::set<std::string> out;
    for (const char* track : {"fapSesh", "cspSesh"})
        for (const auto& log : j[track]) out.insert(std::string(track) + " " + std::to_string(log["sessionIndex"].get<int>()));
    return out;
}

// The lessons the journal of a folder has filed, in lessonsOf's form; only documentId's when given.
std::set<std::string> filedInJournal(const fs::path& folder, const std::string& documentId = "") {
    JournalContents c;
    std::string error;
    EXPECT_TRUE(Journal::read(folder, c, error)) << error;
    std::set<std::string> out;
    for (const JournalEvent& e : c.events)
        if (e.kind == "lesson_filed" && (documentId.empty() || e.documentId == documentId))
            out.insert(std::string(e.isFap ? "fapSesh " : "cspSesh ") + std::to_string(e.lessonIndex));
    return out;
}

// A record or a players file changed by a newer version, damaged, or nested too deep, found at the
// start of the next run: what is kept and what is moved aside (as it was), and afterwards every
// lesson filed before the fault is in the record (or the copy aside) and in the journal.
TEST_F(RecordTest, AFileItCannotFullyReadIsKeptOrMovedAsideAndNoFiledLessonIsLost) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* what;
        const char* file;  // below the data folder
        std::function<std::string(std::string)> change;
        bool dropPlayerData;  // the guest file is then what the next run goes on with
        const char* kept;     // still in the file after the next run; nullptr: the file is moved aside
        std::set<std::string> lessons;  // the record's after the next run
    };
    auto replace = [](const char* from, const char* to) {
        return [from = std::string(from), to = std::string(to)](std::string text) {
            const auto at = text.find(from);
            return at == std::string::npos ? std::string("(no ") + from + ")" : text.replace(at, from.size(), to);
        };
    };
    const std::set<std::string> all{"fapSesh 2", "fapSesh 9", "cspSesh 3"};
    const Case cases[] = {
        {"record: newer member", "PlayerData.json", replace(R"("studentPhoto":"")", R"("studentPhoto":"","avatarColor":"red")"),
         false, R"("avatarColor":"red")", all},
        {"record: wrong type", "PlayerData.json", replace(R"("fullName":"Guest")", R"("fullName":7)"), false, nullptr, all},
        {"record: nested too deep", "PlayerData.json",
         [&](std::string) { return R"({"fapSesh":)" + deep + R"(,"cspSesh":[]})"; }, false, nullptr, all},
        {"guest file: newer member", "pelkoSave/guest.json",
         replace(R"("studentPhoto":"")", R"("studentPhoto":"","avatarColor":"red")"), true, R"("avatarColor":"red")", all},
        {"guest file: wrong type", "pelkoSave/guest.json", replace(R"("fullName":"Guest")", R"("fullName":7)"), true,
         nullptr, {"fapSesh 2"}},
        {"players: newer member", "players.json", [](std::string) { return R"({"version":1,"players":[],"colour":"red"})"; },
         false, R"("colour":"red")", all},
        {"players: nested too deep", "players.json",
         [&](std::string) { return R"({"version":1,"players":)" + deep + R"(,"more":1})"; }, false, nullptr, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        fs::create_directories(data());
        ASSERT_EQ(runProgram(script("kill_lessons.txt")).exitCode, 0);
        const fs::path file = data() / c.file;
        const std::string changed = c.change(fs::exists(file) ? readText(file) : "");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
        if (c.dropPlayerData) fs::remove(data() / "PlayerData.json");

        const ProgramResult r = runProgram(script("fap_single_scene_lesson.txt"));
        ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
        const Ordered after = record(data() / "PlayerData.json");
        EXPECT_EQ(lessonsOf(after), c.lessons);
        if (c.kept) {
            EXPECT_NE(readText(file).find(c.kept), std::string::npos) << readText(file).substr(0, 300);
        } else {
            fs::path aside = file;
            aside += ".unreadable";
            EXPECT_EQ(readText(aside), changed);
            EXPECT_NE(r.err.find("moved it to"), std::string::npos) << r.err.substr(0, 2000);
        }
        // Nothing filed before the fault is lost: the journal has every lesson, and agrees with the record.
        EXPECT_EQ(filedInJournal(data()), all);
        EXPECT_EQ(filedInJournal(data(), after["documentId"]), c.lessons);
    }
}

// Ana played and was then removed in the corner: the next start has her record in PlayerData.json
// and no guest file. Her record is not continued by the guest, nor filed under her id again.
TEST_F(RecordTest, ARemovedPlayersRecordIsNeverContinuedByTheGuest) {
    ASSERT_EQ(runProgram(script("kill_lessons.txt")).exitCode, 0);
    const Ordered ana = record(data() / "PlayerData.json");
    const std::string anaId = ana["documentId"];
    fs::create_directories(data() / "pelkoSave" / "removed");
    fs::rename(data() / "pelkoSave" / "guest.json", data() / "pelkoSave" / "removed" / (anaId + ".json"));
    std::ofstream(data() / "players.json") << R"({"version":1,"players":[]})";

    const ProgramResult r = runProgram(script("fap_single_scene_lesson.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("is not continued"), std::string::npos) << r.err;
    const Ordered after = record(data() / "PlayerData.json");
    EXPECT_NE(after["documentId"], anaId);
    EXPECT_EQ(lessonsOf(after), std::set<std::string>{"fapSesh 2"});
    EXPECT_EQ(filedInJournal(data(), anaId), lessonsOf(ana));
    EXPECT_EQ(lessonsOf(record(data() / "pelkoSave" / "removed" / (anaId + ".json"))["data"]), lessonsOf(ana));
    EXPECT_EQ(filedInJournal(data(), after["documentId"]), lessonsOf(after));
}

// A run killed after it wrote the record but before the journal's row: the next run adds the
// lesson to the journal, marked as recovered, in the run it was started in (a run that plays
// nothing, as here, when it ends).
TEST_F(RecordTest, ALessonTheJournalMissedIsRecoveredFromTheRecordAtStart) {
    ASSERT_EQ(runProgram(script("fap_single_scene_lesson.txt")).exitCode, 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data() / Journal::kFileName).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM events WHERE kind = 'lesson_filed'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_EQ(filedInJournal(data()), std::set<std::string>{});
    for (int run = 0; run < 2; ++run) {  // and only once
        const ProgramResult r = runProgram(script("first_scene.txt"));
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    JournalContents c;
    std::string error;
    ASSERT_TRUE(Journal::read(data(), c, error)) << error;
    std::vector<JournalEvent> filed;
    long long startedRun = 0;
    for (const JournalEvent& e : c.events) {
        if (e.kind == "lesson_filed") filed.push_back(e);
        if (e.kind == "lesson_started") startedRun = e.run;
    }
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_TRUE(filed[0].recovered());
    EXPECT_TRUE(filed[0].isFap);
    EXPECT_EQ(filed[0].lessonIndex, 2);
    EXPECT_EQ(filed[0].run, startedRun);
    EXPECT_EQ(filed[0].documentId, record(data() / "PlayerData.json")["documentId"]);
}

TEST_F(RecordTest, TheRecordCarriesOnAcrossRunsAndTheGuestFileHoldsIt) {
    auto first = runProgram(script("fap_single_scene_lesson.txt"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const Ordered before = record(data() / "PlayerData.json");
    // The second run opens and closes the settings panel (a guest save) before its lesson ends.
    auto second = runProgram(script("kill_lessons.txt"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find("Continued the player record"), std::string::npos) << second.err;
    const Ordered after = record(data() / "PlayerData.json");
    ASSERT_TRUE(wellFormed(after.dump()));
    EXPECT_EQ(after["documentId"], before["documentId"]);
    EXPECT_EQ(after["dateJoined"], before["dateJoined"]);
    EXPECT_EQ(lessonsOf(after), (std::set<std::string>{"fapSesh 2", "fapSesh 9", "cspSesh 3"}));
    EXPECT_EQ(after["fapSesh"][0]["sessionIndex"], 2);  // the first run's lesson keeps its place
    // The guest file was saved last, after the CSP lesson: the same whole record.
    const Ordered guest = record(data() / "pelkoSave" / "guest.json");
    EXPECT_EQ(guest["data"], after);
}

TEST_F(RecordTest, AnUnreadableRecordIsMovedAsideAndAFreshOneStarted) {
    const std::string torn = R"({"fapSesh":[{"isFap":true,"sessionIndex":2,"sess)";
    std::ofstream(data() / "PlayerData.json") << torn;
    auto r = runProgram(script("fap_single_scene_lesson.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("is not valid JSON: malformed JSON"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("moved it to"), std::string::npos) << r.err;
    EXPECT_EQ(readText(data() / "PlayerData.json.unreadable"), torn);
    const std::string text = readText(data() / "PlayerData.json");
    ASSERT_TRUE(wellFormed(text));
    const Ordered j = Ordered::parse(text);
    EXPECT_EQ(lessonsOf(j), std::set<std::string>{"fapSesh 2"});
    EXPECT_EQ(j["documentId"].get<std::string>().size(), 36u);
    // A record of the wrong shape is as unreadable as a torn one, and the first copy aside is kept.
    std::ofstream(data() / "PlayerData.json") << R"({"fapSesh":"none"})";
    r = runProgram(script("fap_single_scene_lesson.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readText(data() / "PlayerData.json.unreadable"), torn);
    EXPECT_EQ(readText(data() / "PlayerData.json.unreadable.1"), R"({"fapSesh":"none"})");
}

TEST_F(RecordTest, WithoutAReadableRecordTheGuestSaveFileIsContinued) {
    std::ofstream(data() / "PlayerData.json") << "";  // emptied by a disk that filled up
    fs::create_directories(data() / "pelkoSave");
    std::ofstream(data() / "pelkoSave" / "guest.json")
        << R"({"data":{"fapSesh":[],"cspSesh":[{"isFap":false,"sessionIndex":3,"sessions":[{"sessionName":"Story",)"
        << R"("sessionDuration":1.5}]}],"documentId":"doc-guest","fullName":"Ana","id":"s-1","dateJoined":"2026-01-02 08:00:00",)"
        << R"("lastSync":"","studentPhoto":""}})";
    auto r = runProgram(script("fap_single_scene_lesson.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(data() / "PlayerData.json.unreadable"));
    const Ordered j = record(data() / "PlayerData.json");
    EXPECT_EQ(j["documentId"], "doc-guest");
    EXPECT_EQ(j["fullName"], "Ana");
    EXPECT_EQ(j["dateJoined"], "2026-01-02 08:00:00");
    EXPECT_EQ(lessonsOf(j), (std::set<std::string>{"cspSesh 3", "fapSesh 2"}));
}

TEST_F(RecordTest, ASecondCopyOnTheSameFolderLeavesTouchingNothing) {
    ASSERT_EQ(runProgram(script("fap_single_scene_lesson.txt")).exitCode, 0);
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(data()))
            if (e.is_regular_file()) files[e.path().string()] = readText(e.path()) + "@" +
                std::to_string(fs::last_write_time(e.path()).time_since_epoch().count());
        return files;
    };
    {
        InteractiveProgram running(headless({"--script", "-"}));
        ASSERT_EQ(running.send("expect-scene Start"), std::vector<std::string>{"ok"});
        const auto before = snapshot();
        const fs::path log = dir_ / "second.log";
        auto second = runProgram(script("fap_single_scene_lesson.txt"));
        auto third = runProgram(headless({"--script", std::string(DALAWA_TEST_DIR) + "/scripts/first_scene.txt",
                                          "--log", log.string()}));
        for (const auto* r : {&second, &third}) {
            EXPECT_EQ(r->exitCode, 3);
            EXPECT_EQ(r->err, "dalawa: another copy of dalawa is using the data folder " + data().string() + "\n");
            EXPECT_EQ(r->out, "");
        }
        EXPECT_FALSE(fs::exists(log));
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(running.send("expect-scene Start"), std::vector<std::string>{"ok"});  // the first goes on
    }  // killed with SIGKILL here: its lock must not outlive it
    auto after = runProgram(script("fap_single_scene_lesson.txt"));
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// Three lessons played to their ends, then a lesson whose activities are completed with wrong answers
// and left with Back, and one left with Home; the journal has each step and the report each lesson.
TEST_F(RecordTest, AScriptedRunIsJournaledAndReportedInEachFormat) {
    ASSERT_EQ(runProgram(script("kill_lessons.txt")).exitCode, 0);
    const auto played = runProgram(script("mc_leave_completed.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    JournalContents journal;
    std::string error;
    ASSERT_TRUE(Journal::read(data(), journal, error)) << error;
    const std::string documentId = record(data() / "PlayerData.json")["documentId"];
    std::vector<std::string> rows;
    for (const JournalEvent& e : journal.events) {
        EXPECT_EQ(e.documentId, documentId);
        EXPECT_EQ(e.deviceId, journal.events[0].deviceId);
        std::string row = e.kind + " " + (e.isFap ? "FAP " : "CSP ") + std::to_string(e.lessonIndex);
        if (!e.scene.empty()) row += " " + e.scene;
        if (e.wrongAnswers) row += " slot " + e.slot + " wrong " + std::to_string(*e.wrongAnswers);
        if (!e.leftWith.empty()) row += " " + e.leftWith;
        rows.push_back(row);
        if (e.seconds) {
            EXPECT_GE(*e.seconds, 0.0);
        }
    }
    // The wrong answers are those of the taps of the scripts under seed 3.
    const std::vector<std::string> expected{
        "lesson_started FAP 2",
        "activity_completed FAP 2 FlashingCards slot imageAssetsPoolForFAP7d_1 wrong 0",
        "lesson_filed FAP 2",
        "lesson_started FAP 9",
        "activity_completed FAP 9 MCOneImageThreeChoices slot FAP9_2 wrong 0",
        "lesson_filed FAP 9",
        "lesson_started CSP 3",
        "activity_completed CSP 3 MCOneImageTwoChoices slot CSP3_1 wrong 0",
        "lesson_filed CSP 3",
        "lesson_started CSP 21",
        "activity_completed CSP 21 MCOneImageTwoChoices slot CSP9_4 wrong 0",
        "activity_completed CSP 21 MCOneImageThreeChoices slot CSP21_3 wrong 1",
        "visit_left CSP 21 MCOneImageThreeChoices Back",
        "visit_left CSP 21 MCOneImageTwoChoices Back",
        "lesson_started FAP 9",
        "activity_completed FAP 9 MCOneImageThreeChoices slot FAP9_2 wrong 4",
        "visit_left FAP 9 MCOneImageThreeChoices Home",
    };
    EXPECT_EQ(rows, expected);

    const auto text = runProgram({"report", "--data-dir", data().string()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Player Guest (" + documentId + ")"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\n    21      no    -"), std::string::npos) << text.out;
    const auto csv = runProgram({"report", "--data-dir", data().string(), "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    std::vector<std::string> lines;
    std::istringstream in(csv.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find(",\"20")));
    const std::string id = "\"" + documentId + "\",\"Guest\",";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         lines.empty() ? "" : lines[0], id + "FAP,2,1", id + "FAP,9,1", id + "CSP,3,1",
                         id + "CSP,21,0,\"\",,,1,0\r"}));
    const auto page = runProgram({"report", "--data-dir", data().string(), "--format", "html"});
    ASSERT_EQ(page.exitCode, 0) << page.err;
    EXPECT_EQ(page.out.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(std::count(page.out.begin(), page.out.end(), '<') , std::count(page.out.begin(), page.out.end(), '>'));
    std::size_t bars = 0;
    for (std::size_t at = page.out.find("<rect"); at != std::string::npos; at = page.out.find("<rect", at + 1)) ++bars;
    EXPECT_EQ(bars, 3u);  // one per lesson done
}

// What a run played out writes on standard error: where kills are aimed, and how long it took here.
struct WholeRun {
    int lines = 0;   // log lines
    int writes = 0;  // lesson ends whose record reached the disk
    double seconds = 0;
};

constexpr const char* kWrote = "Wrote ";

int linesHolding(const std::string& err, const std::string& marker) {
    int n = 0;
    for (std::size_t at = err.find(marker); at != std::string::npos; at = err.find(marker, at + 1)) ++n;
    return n;
}

// A kill aimed just after one of the run's record writes (a third of them, so that every series kills
// runs that have filed lessons), or at a random moment after one of its log lines: start-up, play,
// a lesson end, a guest save.
KillPoint aimKill(std::mt19937& random, const WholeRun& whole) {
    if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
        return {kWrote, std::uniform_int_distribution<int>(1, whole.writes)(random), 0.0};
    const double gap = whole.seconds / whole.lines;
    return {"", std::uniform_int_distribution<int>(0, whole.lines - 1)(random),
            std::uniform_real_distribution<double>(0.0, 2 * gap)(random)};
}

// One folder's series of killed runs of the script; the first fault found, or "" with the counts.
struct KillSeries {
    std::string fault;
    int kills = 0;
    int killsAfterWrites = 0;  // kills aimed just after a record write
    int journalChecks = 0;     // starts after such a kill whose journal was compared with the record
    int filedInKilledRuns = 0;
    std::set<std::string> held;  // lessons the record holds at the end
    std::string documentId;
};

// The folder after a run that wrote the record at the given lesson ends: the record is whole, is the
// same player's, and holds every lesson it held before and every one written; "" or the fault.
std::string recordFault(const fs::path& folder, const std::set<std::string>& expected, KillSeries& s) {
    if (!fs::exists(folder / "PlayerData.json")) return expected.empty() ? "" : "the record is gone";
    std::ifstream in(folder / "PlayerData.json", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (auto ok = wellFormed(text); !ok) return ok.message();
    const Ordered j = Ordered::parse(text);
    const std::set<std::string> lessons = lessonsOf(j);
    for (const std::string& l : expected)
        if (!lessons.count(l)) return l + " is missing: " + text;
    if (s.documentId.empty()) s.documentId = j["documentId"];
    if (j["documentId"] != s.documentId) return "another player: " + text;
    s.held = lessons;
    return "";
}

// After a start of the program: the journal has filed the same lessons for the record's player as
// the record holds; "" or the fault.
std::string journalFault(const fs::path& folder) {
    if (!fs::exists(folder / "PlayerData.json")) return "";
    std::ifstream in(folder / "PlayerData.json", std::ios::binary);
    const Ordered record = Ordered::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
    if (record.is_discarded()) return "the record does not read";
    JournalContents c;
    std::string error;
    if (!Journal::read(folder, c, error)) return "the journal does not read: " + error;
    std::set<std::string> filed;
    for (const JournalEvent& e : c.events)
        if (e.kind == "lesson_filed" && e.documentId == record["documentId"])
            filed.insert(std::string(e.isFap ? "fapSesh " : "cspSesh ") + std::to_string(e.lessonIndex));
    if (filed == lessonsOf(record)) return "";
    std::string out = "the journal has filed";
    for (const std::string& l : filed) out += " " + l;
    out += "; the record holds";
    for (const std::string& l : lessonsOf(record)) out += " " + l;
    return out;
}

KillSeries killRepeatedly(const std::vector<std::string>& args, const fs::path& folder, const WholeRun& whole,
                          unsigned seed, int killsWanted) {
    // A start that plays nothing: what the next start after a kill does to the journal.
    std::vector<std::string> start = args;
    start.back() = std::string(DALAWA_TEST_DIR) + "/scripts/first_scene.txt";
    const std::vector<std::string> scriptLessons{"fapSesh 2", "fapSesh 9", "cspSesh 3"};
    KillSeries s;
    std::mt19937 random(seed);
    // The last run is played out, so the record must end up holding all three lessons. A run may end
    // before a kill aimed late after its last line, so there are attempts to spare.
    const int attempts = 4 * killsWanted;
    for (int i = 0; i <= attempts; ++i) {
        const bool last = s.kills == killsWanted || i == attempts;
        const std::string run = "run " + std::to_string(i) + " in " + folder.string() + ": ";
        const KillPoint at = aimKill(random, whole);
        const ProgramResult r = last ? runProgram(args) : runProgramKilledAt(args, at);
        if (r.exitCode == 128 + 9) {
            ++s.kills;
            if (at.marker == kWrote) ++s.killsAfterWrites;
        } else if (r.exitCode != 0) {
            return s.fault = run + "exit " + std::to_string(r.exitCode) + "\n" + r.err, s;
        }
        // Each "Wrote" is a lesson end whose record reached the disk, in the script's order.
        const auto written = static_cast<std::size_t>(linesHolding(r.err, kWrote));
        if (r.exitCode != 0) s.filedInKilledRuns += static_cast<int>(written);
        if (written > scriptLessons.size()) return s.fault = run + "more writes than lessons", s;
        if (r.err.find("moved it to") != std::string::npos) return s.fault = run + "a file was unreadable\n" + r.err, s;
        std::set<std::string> expected = s.held;
        expected.insert(scriptLessons.begin(), scriptLessons.begin() + static_cast<long>(written));
        if (std::string fault = recordFault(folder, expected, s); !fault.empty()) return s.fault = run + fault, s;
        // A kill just after the record was written may beat the journal's row; the next start mends it.
        if (r.exitCode == 128 + 9 && at.marker == kWrote) {
            const ProgramResult next = runProgram(start);
            if (next.exitCode != 0) return s.fault = run + "the start after it: exit " + std::to_string(next.exitCode), s;
            if (std::string fault = journalFault(folder); !fault.empty()) return s.fault = run + fault, s;
            ++s.journalChecks;
        }
        if (last) {
            if (std::string fault = journalFault(folder); !fault.empty()) return s.fault = run + fault, s;
            break;
        }
    }
    return s;
}

// Killed while it plays three lessons to their ends (with guest saves between), just after a record
// write or at a random moment, the record on disk is always whole, keeps every lesson it held before,
// and holds every lesson the killed run reported written. The kills are timed from the run's own log,
// so they fall at the same points on a slow machine as on a fast one. After each kill just after a
// record write, the next start leaves the journal with the same filed lessons as the record. Four folders at once, fifty
// kills each; a run played out at the end of each series must then leave all three lessons.
TEST_F(RecordTest, KilledAtRandomMomentsTheRecordStaysWholeAndLosesNoFiledLesson) {
    // One whole run: its log lines are what the kills are aimed at; its time only spreads the random
    // kills between two lines.
    const auto t0 = std::chrono::steady_clock::now();
    const ProgramResult played = runProgram(script("kill_lessons.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.err;
    WholeRun whole;
    whole.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    whole.lines = static_cast<int>(std::count(played.err.begin(), played.err.end(), '\n'));
    whole.writes = linesHolding(played.err, kWrote);
    ASSERT_EQ(whole.writes, 3) << played.err;

    constexpr int kFolders = 4, kKillsEach = 50;
    std::vector<KillSeries> series(kFolders);
    std::vector<std::thread> workers;
    for (int f = 0; f < kFolders; ++f) {
        const fs::path folder = dir_ / ("kill" + std::to_string(f));
        fs::create_directories(folder);
        std::vector<std::string> args = script("kill_lessons.txt");
        args[4] = folder.string();  // --data-dir
        workers.emplace_back([&series, f, args, folder, whole] {
            series[static_cast<std::size_t>(f)] = killRepeatedly(args, folder, whole, 20261224u + static_cast<unsigned>(f), kKillsEach);
        });
    }
    for (auto& w : workers) w.join();

    int kills = 0, filed = 0;
    for (int f = 0; f < kFolders; ++f) {
        const KillSeries& s = series[static_cast<std::size_t>(f)];
        const fs::path folder = dir_ / ("kill" + std::to_string(f));
        EXPECT_EQ(s.fault, "");
        EXPECT_EQ(s.kills, kKillsEach);
        EXPECT_EQ(s.held, (std::set<std::string>{"fapSesh 2", "fapSesh 9", "cspSesh 3"}));
        // Each kill aimed after a write came after at least that lesson was filed.
        EXPECT_GE(s.filedInKilledRuns, s.killsAfterWrites);
        EXPECT_GT(s.killsAfterWrites, 0);
        EXPECT_EQ(s.journalChecks, s.killsAfterWrites);
        kills += s.kills;
        filed += s.filedInKilledRuns;
        if (fs::exists(folder / "pelkoSave" / "guest.json")) {
            EXPECT_TRUE(wellFormed(record(folder / "pelkoSave" / "guest.json")["data"].dump()));
        }
        // The journal survived every kill and still reads.
        const ProgramResult report = runProgram({"report", "--data-dir", folder.string()});
        EXPECT_EQ(report.exitCode, 0) << report.err;
        EXPECT_FALSE(fs::exists(folder / "journal.sqlite.unreadable"));
    }
    RecordProperty("kills", kills);
    RecordProperty("lessonsFiledInKilledRuns", filed);
    std::printf("%d kills, %d lessons written in killed runs, one whole run %.2f s\n", kills, filed, whole.seconds);
}

}  // namespace
}  // namespace dalawa::testing
