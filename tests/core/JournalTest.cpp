// The journal: the rows a lesson leaves, how it survives damage, and that it never stops play.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AppFixture.h"
#include "core/Journal.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace dalawa::testing {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own and captures the log. Most tests close the Journal at the
// end of an inner block and then look at the file through read(), which opens it independently.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dalawa-journal-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logs_ = std::make_unique<rt::LogCapture>();
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Expects the journal to be readable. On failure the test is marked with the reason and goes
    // on with whatever was read, so callers ASSERT the number of events before they index them.
    JournalContents read() {
        JournalContents c;
        std::string error;
        EXPECT_TRUE(Journal::read(dir_, c, error)) << error;
        return c;
    }
    // The opposite of read(): reading has to fail, and the reason it gives is returned for the
    // test to search.
    std::string readError() {
        JournalContents c;
        std::string error;
        EXPECT_FALSE(Journal::read(dir_, c, error));
        return error;
    }
    // Counts the captured error lines that hold the text. Tests compare it with 1 to show that a
    // lasting failure is reported once and not again for every row.
    int errorLines(const std::string& containing) {
        int n = 0;
        for (const auto& line : logs_->errors())
            if (line.find(containing) != std::string::npos) ++n;
        return n;
    }
    fs::path dir_;
    std::unique_ptr<rt::LogCapture> logs_;
};

TEST_F(JournalTest, ALessonRunLeavesItsRowsWithRealTimesAndOneRunId) {
    // A clock the test moves by hand. The journal's lambda refers to this variable, so it is
    // declared first and outlives the journal.
    double now = 100;
    {
        Journal j(dir_);
        ASSERT_TRUE(j.isOpen());
        j.setClock([&] { return now; });
        j.lessonStarted("doc-1", "Ana", true, 601);
        now = 101.5;  // the loading fade
        // The activity's time starts here and not at the start of the lesson. Entered at 101.5 and
        // completed at 113.0, it took 11.5 seconds; without this call the 1.5 seconds of the fade
        // would have to count.
        j.activityEntered();
        now = 113.0;
        j.activityCompleted("doc-1", "Story", "FAP6_1", 2);
        j.visitLeft("doc-1", "Story", LeftWith::Back, false);
        now = 120.0;
        // Entering the scene again after Back starts a new measurement: 125.0 - 120.0 gives 5
        // seconds for the second completion, whatever the first visit took.
        j.activityEntered();
        now = 125.0;
        j.activityCompleted("doc-1", "Story", "FAP6_1", 0);
        j.lessonFiled("doc-1");
        // Outside a lesson nothing is a lesson's.
        j.activityCompleted("doc-1", "Story", "FAP6_1", 4);
        j.visitLeft("doc-1", "Story", LeftWith::Home, true);
    }
    const JournalContents c = read();
    // Nine calls are made but only five rows exist: entering a scene writes none, and neither do
    // the two calls after the lesson was filed.
    ASSERT_EQ(c.events.size(), 5u);
    const std::vector<std::string> kinds{"lesson_started", "activity_completed", "visit_left", "activity_completed",
                                         "lesson_filed"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(c.events[i].kind, kinds[i]);
        // A run is named by the id of its own lesson_started row, so that row's run equals its id
        // and the later rows of the lesson repeat it.
        EXPECT_EQ(c.events[i].run, c.events[0].id) << i;
        EXPECT_EQ(c.events[i].documentId, "doc-1");
        EXPECT_TRUE(c.events[i].isFap);
        EXPECT_EQ(c.events[i].lessonIndex, 601);
        EXPECT_EQ(c.events[i].deviceId, c.events[0].deviceId);
        EXPECT_EQ(c.events[i].at.size(), 20u) << c.events[i].at;  // 2026-12-24T04:30:00Z
    }
    EXPECT_DOUBLE_EQ(*c.events[1].seconds, 11.5);  // from the scene's entry, not the lesson's start
    EXPECT_EQ(c.events[1].wrongAnswers, 2);
    EXPECT_EQ(c.events[1].slot, "FAP6_1");
    EXPECT_EQ(c.events[2].leftWith, "Back");
    EXPECT_EQ(c.events[2].scene, "Story");
    EXPECT_DOUBLE_EQ(*c.events[3].seconds, 5.0);
    // The filed row measures from the start of the lesson, 125 - 100, including the fade and the
    // time between the activities.
    EXPECT_DOUBLE_EQ(*c.events[4].seconds, 25.0);  // the whole lesson
    ASSERT_EQ(c.players.size(), 1u);
    EXPECT_EQ(c.players[0].fullName, "Ana");
}

TEST_F(JournalTest, TextIsStoredAsGivenAndTheDeviceIdIsKept) {
    // Pasted into an SQL string, this text would close the quote and drop the table. It has to
    // come back byte for byte, with its line feed, quotes and tag, so escaping for display is left
    // to the report.
    const std::string hostile = "x'); DROP TABLE events; --\"\n<b>";
    std::string device;
    {
        Journal j(dir_);
        device = j.deviceId();
        j.lessonStarted(hostile, hostile, false, 3);
        j.activityCompleted(hostile, hostile, hostile, 1);
    }
    {
        Journal again(dir_);
        // The second journal of the same folder finds the id the first one used. If it made a new
        // one, one device's rows would look like those of two.
        EXPECT_EQ(again.deviceId(), device);
        again.lessonStarted("doc-2", "Ben", false, 4);
    }
    const JournalContents c = read();
    ASSERT_EQ(c.events.size(), 3u);
    EXPECT_EQ(c.events[0].documentId, hostile);
    EXPECT_EQ(c.events[1].scene, hostile);
    EXPECT_EQ(c.events[1].slot, hostile);
    EXPECT_EQ(c.events[2].deviceId, device);
    EXPECT_NE(c.events[2].run, c.events[0].run);
    ASSERT_EQ(c.players.size(), 2u);
}

// A skipped activity is its own kind of row, with its reason kept short; never a completion.
TEST_F(JournalTest, ASkippedActivityIsJournaledWithItsReasonAndNeverAsDone) {
    // The cut at 157 bytes would fall inside the first "ñ".
    const std::string longReason = std::string(156, 'x') + "\xC3\xB1\xC3\xB1\xC3\xB1";
    // The lengths around it are worked out for this limit. If the limit changes, the build stops
    // here and they have to be worked out again.
    static_assert(kMaxReasonBytes == 160);
    {
        Journal j(dir_);
        j.activitySkipped("doc-1", "Story", "FAP36_2", "outside a lesson");  // not a lesson's
        j.lessonStarted("doc-1", "Ana", true, 36);
        j.activitySkipped("doc-1", "Story", "FAP36_2", "content slot FAP36_2 has no pages for lesson 36, visit 0");
        j.activitySkipped("doc-1", "StepByStep", "", longReason);
    }
    const JournalContents c = read();
    ASSERT_EQ(c.events.size(), 3u);
    EXPECT_EQ(c.events[1].kind, "activity_skipped");
    EXPECT_EQ(c.events[1].scene, "Story");
    EXPECT_EQ(c.events[1].slot, "FAP36_2");
    EXPECT_EQ(c.events[1].reason, "content slot FAP36_2 has no pages for lesson 36, visit 0");
    EXPECT_EQ(c.events[1].run, c.events[0].id);
    EXPECT_EQ(c.events[1].lessonIndex, 36);
    // A skipped activity has neither a time nor a score. Both stay empty, which a reader can tell
    // from a value of 0.
    EXPECT_FALSE(c.events[1].seconds);
    EXPECT_FALSE(c.events[1].wrongAnswers);
    // Cut to the limit, never inside a character.
    EXPECT_EQ(c.events[2].reason, std::string(156, 'x') + "...");
    EXPECT_EQ(shortReason(std::string(160, 'y')), std::string(160, 'y'));
}

// A journal of schema 2, written by the release before skipped rows, is read as it is and migrated
// when the app opens it: every row kept with its id and its sent mark, the kinds still checked.
TEST_F(JournalTest, ASchemaTwoJournalIsMigratedKeepingEveryRow) {
    const fs::path file = dir_ / Journal::kFileName;
    // Runs SQL on a connection of its own and closes it again, so no lock is left when the journal
    // opens. The result code is returned, not checked, because one statement below is meant to
    // fail.
    auto exec = [&](const char* text) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, text, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    };
    // The first column of the first row, or -1 when any step fails. The steps run in order and
    // stop at the first failure; finalizing a statement that was never prepared does nothing.
    auto number = [&](const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        long long n = -1;
        if (sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    };
    // The ids 3, 4 and 7 leave gaps, so a migration that numbered the rows anew would be noticed.
    // Only row 3 has a sent mark, which must stay on that row.
    ASSERT_EQ(exec(R"sql(
CREATE TABLE players(document_id TEXT PRIMARY KEY, full_name TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE events(id INTEGER PRIMARY KEY, device_id TEXT NOT NULL, document_id TEXT NOT NULL, run INTEGER NOT NULL,
  at TEXT NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('lesson_started', 'activity_completed', 'visit_left', 'lesson_filed')),
  is_fap INTEGER NOT NULL, lesson_index INTEGER NOT NULL, scene TEXT NOT NULL DEFAULT '', slot TEXT NOT NULL DEFAULT '',
  seconds REAL, wrong_answers INTEGER, left_with TEXT CHECK (left_with IS NULL OR left_with IN ('Back', 'Home')));
CREATE INDEX events_by_run ON events(device_id, run);
ALTER TABLE events ADD COLUMN sent_at TEXT;
CREATE INDEX events_unsent ON events(id) WHERE sent_at IS NULL;
INSERT INTO players VALUES('doc-a', 'Ana', '2026-12-01T10:00:00Z');
INSERT INTO events VALUES(3, 'dev-00001', 'doc-a', 3, '2026-12-01T10:00:00Z', 'lesson_started', 1, 9, '', '', NULL, NULL, NULL, '2026-12-01T10:05:00Z');
INSERT INTO events VALUES(4, 'dev-00001', 'doc-a', 3, '2026-12-01T10:01:00Z', 'activity_completed', 1, 9, 'Story', 'FAP9_1', 12.5, 2, NULL, NULL);
INSERT INTO events VALUES(7, 'dev-00001', 'doc-a', 3, '2026-12-01T10:02:00Z', 'visit_left', 1, 9, 'Story', '', NULL, NULL, 'Home', NULL);
PRAGMA application_id = 1684106337;
PRAGMA user_version = 2;)sql"),
              SQLITE_OK);
    const JournalContents before = read();  // read as it is, without reasons
    ASSERT_EQ(before.events.size(), 3u);
    // Reading alone must not change the file: the version is still 2 until a Journal opens it for
    // writing.
    EXPECT_EQ(number("PRAGMA user_version"), 2);
    {
        Journal j(dir_);
        ASSERT_TRUE(j.isOpen());
        j.lessonStarted("doc-a", "Ana", false, 4);
        j.activitySkipped("doc-a", "Story", "CSP4_1", "content slot CSP4_1 has no pages");
    }
    EXPECT_EQ(number("PRAGMA user_version"), 3);
    const JournalContents after = read();
    ASSERT_EQ(after.events.size(), 5u);
    // The three old rows come first and in the same order, so before and after can be compared by
    // position.
    for (std::size_t i = 0; i < before.events.size(); ++i) {
        const JournalEvent &a = before.events[i], &b = after.events[i];
        EXPECT_EQ(b.id, a.id);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.at, a.at);
        EXPECT_EQ(b.scene, a.scene);
        EXPECT_EQ(b.slot, a.slot);
        EXPECT_EQ(b.seconds, a.seconds);
        EXPECT_EQ(b.wrongAnswers, a.wrongAnswers);
        EXPECT_EQ(b.leftWith, a.leftWith);
        // The old table had no reason, so migrated rows read back with an empty one.
        EXPECT_EQ(b.reason, "");
    }
    EXPECT_GT(after.events[3].id, 7);  // new rows never take an old row's id
    EXPECT_EQ(after.events[4].kind, "activity_skipped");
    EXPECT_EQ(after.events[4].reason, "content slot CSP4_1 has no pages");
    ASSERT_EQ(after.players.size(), 1u);
    // The sent mark stays with its row, and the unsent rows are still found by the index.
    EXPECT_EQ(number("SELECT count(*) FROM events WHERE sent_at IS NOT NULL AND id = 3"), 1);
    // Rows 4 and 7 from before the migration and the two new ones. Had the marks been lost, row 3
    // would be counted as well.
    EXPECT_EQ(number("SELECT count(*) FROM events WHERE sent_at IS NULL"), 4);
    EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN ('events_by_run', 'events_unsent')"), 2);
    // The migrated table has to keep its check on the kind. Each column that must be given has a
    // value here, so it is the unknown kind activity_done that makes the insert fail.
    EXPECT_NE(exec("INSERT INTO events(device_id, document_id, run, at, kind, is_fap, lesson_index) "
                   "VALUES('d', 'x', 0, 'now', 'activity_done', 1, 1)"),
              SQLITE_OK);
}

TEST_F(JournalTest, ADamagedJournalIsMovedAsideAndAFreshOneWritten) {
    std::ofstream(dir_ / Journal::kFileName) << "this was never a database, but it is someone's file";
    // A read reports the damage but leaves the file where it is. It is the Journal opened below
    // that moves it away.
    EXPECT_NE(readError().find("damaged"), std::string::npos);
    {
        Journal j(dir_);
        ASSERT_TRUE(j.isOpen());
        j.lessonStarted("doc-1", "Ana", true, 1);
    }
    // One line, although both the read above and the opening met the same damage: the read gives
    // its reason to the caller.
    EXPECT_EQ(errorLines("is damaged"), 1);
    ASSERT_TRUE(fs::exists(dir_ / "journal.sqlite.unreadable"));
    std::string kept, why;
    ASSERT_TRUE(rt::readFile(dir_ / "journal.sqlite.unreadable", kept, why));
    // The unreadable file is renamed with its bytes intact, so what was in it can still be looked
    // at.
    EXPECT_EQ(kept, "this was never a database, but it is someone's file");
    EXPECT_EQ(read().events.size(), 1u);
}

TEST_F(JournalTest, AJournalOfANewerVersionIsLeftAlone) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / Journal::kFileName).c_str(), &db), SQLITE_OK);
    // A valid database whose schema number is above the 3 this code writes. It has to be told
    // apart from damage, because the file is still good for the program that made it.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE future(x); PRAGMA user_version = 7;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const auto before = fs::file_size(dir_ / Journal::kFileName);
    {
        Journal j(dir_);
        EXPECT_FALSE(j.isOpen());
        j.lessonStarted("doc-1", "Ana", true, 1);  // goes nowhere, and does not fail
    }
    EXPECT_EQ(errorLines("newer dalawa"), 1);
    // Neither the opening nor the lost row may touch the file. Its size is unchanged, and no file
    // with the unreadable name shows that it was not put aside either.
    EXPECT_EQ(fs::file_size(dir_ / Journal::kFileName), before);
    EXPECT_FALSE(fs::exists(dir_ / "journal.sqlite.unreadable"));
    EXPECT_NE(readError().find("newer dalawa (schema 7)"), std::string::npos);
}

// While another process holds the write lock, events wait in memory, in order, and are written with
// their run ids once the lock is free; nothing waits on the lock.
TEST_F(JournalTest, RowsWaitInMemoryWhileAnotherProcessHoldsTheLockAndAreWrittenAfter) {
    double now = 100;
    Journal j(dir_);
    j.setClock([&] { return now; });
    ASSERT_TRUE(j.isOpen());
    // Written at once, before the lock is taken, so it is not among the 4 rows that wait later.
    j.lessonStarted("doc-1", "Ana", true, 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / Journal::kFileName).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, without writing anything, and keeps it
    // until the COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    j.activityCompleted("doc-1", "Story", "FAP1_1", 2);
    j.lessonFiled("doc-1");
    j.lessonStarted("doc-2", "Ben", false, 3);
    j.visitLeft("doc-2", "Story", LeftWith::Home, true);
    EXPECT_EQ(j.pendingRows(), 4u);
    // Moves the clock one whole interval on so that the retry really tries again. It meets the
    // lock and must keep all 4 rows.
    now += Journal::kRetrySeconds;
    j.retry();  // still locked
    EXPECT_EQ(j.pendingRows(), 4u);
    // Several writes have failed by now, but they belong to one stretch of trouble and make one
    // line in the log.
    EXPECT_EQ(errorLines("cannot be written"), 1);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The lock is free, but the clock stands where it did at the last attempt. The rows stay in
    // memory until a further interval has passed.
    j.retry();  // too soon after the last try
    EXPECT_EQ(j.pendingRows(), 4u);
    now += Journal::kRetrySeconds;
    j.retry();
    EXPECT_EQ(j.pendingRows(), 0u);
    const JournalContents c = read();
    std::vector<std::string> kinds;
    for (const JournalEvent& e : c.events) kinds.push_back(e.kind + " " + e.documentId);
    EXPECT_EQ(kinds, (std::vector<std::string>{"lesson_started doc-1", "activity_completed doc-1",
                                               "lesson_filed doc-1", "lesson_started doc-2", "visit_left doc-2"}));
    ASSERT_EQ(c.events.size(), 5u);
    EXPECT_EQ(c.events[2].run, c.events[0].id);
    // Ben's lesson began while the lock was held, so its start row had no place in the file yet.
    // The rows after it must still end up with the id that row finally got.
    EXPECT_EQ(c.events[4].run, c.events[3].id);
    EXPECT_EQ(c.players.size(), 2u);
}

// A journal that could not be opened at start (here: another process holds an exclusive lock on a
// new database) is opened again later, and the rows of the meantime are kept.
TEST_F(JournalTest, AJournalThatFailedAtStartIsTriedAgain) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / Journal::kFileName).c_str(), &other), SQLITE_OK);
    // With the rollback journal, an exclusive transaction keeps other connections from reading as
    // well as writing, so the journal cannot even look at the file. The table is never committed,
    // and after the ROLLBACK the database is empty again.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE; CREATE TABLE t(x);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    double now = 5;
    Journal j(dir_);
    j.setClock([&] { return now; });
    EXPECT_FALSE(j.isOpen());
    j.lessonStarted("doc-1", "Ana", true, 1);
    j.lessonFiled("doc-1");
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Nothing is checked after this first retry. By the second one a full interval has passed on
    // the clock, and the journal must be open.
    j.retry();
    now += Journal::kRetrySeconds;
    j.retry();
    EXPECT_TRUE(j.isOpen());
    EXPECT_EQ(j.pendingRows(), 0u);
    // The lesson was played and filed while there was no open database, and both its rows were
    // kept until there was one.
    EXPECT_EQ(read().events.size(), 2u);
}

// In the journal's place: things that are not our journal are put aside, never opened or adopted;
// a journal of ours from before the application id was set is kept with its rows.
TEST_F(JournalTest, WhatIsNotOurJournalIsMovedAsideAndOursIsKept) {
    const fs::path file = dir_ / Journal::kFileName;
    // Outside the test's folder, which is emptied for each case. TearDown does not know about it,
    // so the test removes it at the start and at the end.
    const fs::path target = dir_.string() + "-elsewhere.sqlite";
    fs::remove(target);
    // A failed ASSERT leaves only this lambda, and the case then goes on with whatever file it
    // made.
    auto sql = [&](const fs::path& path, const char* text) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        bool movedAside;
        std::size_t rowsAfter;  // with the one row written after opening
    };
    // Five things that are not the journal, each expected to be moved aside and followed by a
    // fresh file with one row. The last case is the journal itself without its application id: it
    // stays in place, so its old row and the new one make 2.
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }, true, 1},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, true, 1},
        {"a link to another database", [&] {
             sql(target, "CREATE TABLE mine(x); INSERT INTO mine VALUES(1);");
             // Followed as a plain path, the link would lead the journal into somebody else's
             // database. Only the link may be moved.
             fs::create_symlink(target, file);
         }, true, 1},
        {"another program's database", [&] { sql(file, "PRAGMA application_id = 42; CREATE TABLE events(x);"); }, true, 1},
        {"a database without an id", [&] { sql(file, "CREATE TABLE notes(x); PRAGMA user_version = 1;"); }, true, 1},
        {"our journal before the id", [&] {
             { Journal j(dir_); j.lessonStarted("doc-0", "Old", true, 1); }
             // The journal above is closed by its own braces before this runs. Setting the id to 0
             // makes the file look as it did when no id was written.
             sql(file, "PRAGMA application_id = 0;");
         }, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make();
        {
            Journal j(dir_);
            ASSERT_TRUE(j.isOpen());
            j.lessonStarted("doc-1", "Ana", true, 1);
            EXPECT_EQ(j.pendingRows(), 0u);
        }
        // The status of the entry itself is asked for, without following links, so the link that
        // was moved aside counts as present whatever it points to.
        EXPECT_EQ(fs::exists(fs::symlink_status(dir_ / "journal.sqlite.unreadable")), c.movedAside);
        // Asked the same way, a link left in place would not count as a regular file, even with a
        // proper database behind it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(read().events.size(), c.rowsAfter);
    }
    // The linked database was not written through the link.
    sqlite3* db = nullptr;
    // Opened read-only so that the check cannot itself create or change the database it is looking
    // at.
    ASSERT_EQ(sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The names of everything in the linked database, joined into one string. A single table or
    // index of the journal would make it longer than "mine".
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_master", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "mine");
    sqlite3_finalize(st);
    sqlite3_close(db);
    fs::remove(target);
}

// A recovered lesson is added once per lesson the journal never saw filed for the player.
TEST_F(JournalTest, LessonsOfTheRecordTheJournalLacksAreAddedAsRecovered) {
    PlayerData record("doc-1", "Ana", "s", "d");
    // Three filed lessons in the record. The journal below has FAP 1 filed, FAP 2 only started and
    // CSP 1 not at all for Ana, so two are missing.
    record.fapSesh = {GameSessions(true, 1, {}), GameSessions(true, 2, {})};
    record.cspSesh = {GameSessions(false, 1, {})};
    {
        Journal j(dir_);
        j.lessonStarted("doc-1", "Ana", true, 1);
        j.lessonFiled("doc-1");
        j.lessonStarted("doc-1", "Ana", true, 2);  // killed before it was filed
        j.lessonStarted("doc-2", "Ben", false, 1);
        j.lessonFiled("doc-2");  // another player's lesson is not Ana's
    }
    // The second round opens the journal again and offers the same record. The rows recovered in
    // the first round now count as filed, so nothing may be added twice.
    for (int i = 0; i < 2; ++i) {
        Journal j(dir_);
        j.recoverFiledLessons(record);
    }
    const JournalContents c = read();
    std::vector<std::string> recovered;
    for (const JournalEvent& e : c.events)
        if (e.recovered()) {
            recovered.push_back(std::string(e.isFap ? "FAP " : "CSP ") + std::to_string(e.lessonIndex) + " run " +
                                std::to_string(e.run));
            EXPECT_EQ(e.documentId, "doc-1");
            EXPECT_FALSE(e.seconds);
        }
    // A lesson that was started joins the run of that start, here event 2. For CSP 1 Ana has no
    // start to join, so its run is 0. Ben's filed CSP 1 has the same lesson number and must not
    // stand in for hers.
    EXPECT_EQ(recovered, (std::vector<std::string>{"FAP 2 run " + std::to_string(c.events[2].id), "CSP 1 run 0"}));
}

// Opened when needed: nothing of the database is touched until the first row (retry() does not open
// it either), a recovery waits for the opening and is written before that row, and a journal whose
// run wrote nothing writes its recoveries when it ends. A journal that cannot be opened says so at
// its first row, once.
TEST_F(JournalTest, AJournalOpenedWhenNeededWaitsForItsFirstRowOrItsEnd) {
    PlayerData record("doc-1", "Ana", "s", "d");
    record.fapSesh = {GameSessions(true, 4, {})};
    double now = 0;
    {
        Journal j(dir_, Journal::Opening::WhenNeeded);
        j.setClock([&] { return now; });
        j.recoverFiledLessons(record);
        j.activityEntered();
        // Each pass moves the clock by a whole interval, so no retry is held back for coming too
        // soon. The file stays absent because there is no row yet, even with a recovery waiting.
        for (int i = 0; i < 3; ++i, now += Journal::kRetrySeconds) j.retry();
        EXPECT_FALSE(j.isOpen());
        EXPECT_FALSE(fs::exists(dir_ / Journal::kFileName));
        // The device id has a file of its own and is there before the database is.
        EXPECT_TRUE(fs::exists(dir_ / Journal::kDeviceIdFileName));
        j.lessonStarted("doc-1", "Ana", true, 5);
        EXPECT_TRUE(j.isOpen());
    }
    std::vector<std::string> rows;
    for (const JournalEvent& e : read().events) rows.push_back(e.kind + " " + std::to_string(e.lessonIndex));
    // The recovered lesson 4 happened in an earlier run of the app, so it has to be written ahead
    // of the row that caused the opening.
    EXPECT_EQ(rows, (std::vector<std::string>{"lesson_filed 4", "lesson_started 5"}));

    fs::remove_all(dir_);
    fs::create_directories(dir_);
    { Journal(dir_, Journal::Opening::WhenNeeded).recoverFiledLessons(PlayerData("doc-2", "Ben", "s", "d")); }
    // Ben's record holds no lessons, so the end of the journal has nothing to write and must not
    // create a database.
    EXPECT_FALSE(fs::exists(dir_ / Journal::kFileName)) << "opened for a record with nothing to recover";
    { Journal(dir_, Journal::Opening::WhenNeeded).recoverFiledLessons(record); }
    ASSERT_EQ(read().events.size(), 1u);
    EXPECT_TRUE(read().events[0].recovered());

    // A plain file in the place of a folder. Nothing can be created beneath it, whoever runs the
    // test, which permission bits would not ensure for root.
    const fs::path notAFolder = dir_ / "file";
    std::ofstream(notAFolder) << "x";
    Journal broken(notAFolder, Journal::Opening::WhenNeeded);
    // Nothing has been tried yet, so there is nothing to report. The two rows below lead to a
    // single line between them.
    EXPECT_EQ(errorLines("Journal"), 0);
    broken.lessonStarted("doc-1", "Ana", true, 1);
    broken.lessonFiled("doc-1");
    EXPECT_EQ(errorLines("cannot be opened"), 1);
}

TEST_F(JournalTest, ReadingSaysWhyThereIsNothingToRead) {
    EXPECT_NE(readError().find("no journal in"), std::string::npos);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / Journal::kFileName).c_str(), &db), SQLITE_OK);
    // A sound SQLite database that lacks the journal's tables. Its reason has to differ from that
    // of a missing file and of a damaged one.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other(x);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_NE(readError().find("is not a dalawa journal"), std::string::npos);
    // A journal cut short (the end of its pages lost) reads as damaged, not as a crash.
    fs::remove(dir_ / Journal::kFileName);
    {
        Journal j(dir_);
        // The names alone come to 200 x 200 = 40,000 bytes, which spreads the tables over many
        // pages. Halving the file then really takes rows away.
        for (int i = 0; i < 200; ++i) j.lessonStarted("doc-" + std::to_string(i), std::string(200, 'n'), true, i);
    }
    fs::resize_file(dir_ / Journal::kFileName, fs::file_size(dir_ / Journal::kFileName) / 2);
    // Which pages are lost depends on how the file was laid out, so only the name of the file is
    // expected in the message and not its exact wording.
    const std::string error = readError();
    EXPECT_NE(error.find("journal.sqlite"), std::string::npos) << error;
}

TEST_F(JournalTest, AFolderItCannotWriteIsLoggedOnceAndPlayGoesOn) {
    const fs::path notAFolder = dir_ / "file";
    std::ofstream(notAFolder) << "x";
    Journal j(notAFolder);
    EXPECT_FALSE(j.isOpen());
    j.lessonStarted("doc-1", "Ana", true, 1);
    j.activityCompleted("doc-1", "Story", "A", 1);
    j.lessonFiled("doc-1");
    // The failed opening and the three rows after it make one line together.
    EXPECT_EQ(errorLines("Journal"), 1);
    // Stops here when no line was captured, because back() on an empty list is undefined.
    ASSERT_FALSE(logs_->errors().empty());
    EXPECT_NE(logs_->errors().back().find("play goes on"), std::string::npos);
}

// Through the flow runner: a lesson played with wrong answers, Back and Home.
using FlowJournalTest = AppFixture;

TEST_F(FlowJournalTest, TheFlowJournalsStartsCompletionsBackHomeAndFiling) {
    ASSERT_TRUE(gm().journal());
    // The app opens its journal only when a row is due; starting the lesson below is what opens
    // it.
    EXPECT_FALSE(gm().journal()->isOpen()) << "opened before anything was written";
    SelectionCard* lesson = card(false, 5, {"Story", "MemoryGame"});
    startLesson(lesson);
    EXPECT_TRUE(gm().journal()->isOpen());
    gm().ActivityCompleted("CSP5_1", 3);
    next();
    back();  // from MemoryGame to Story
    gm().ActivityCompleted("CSP5_1", 0);
    next();
    // Leaving from the second scene ends the first run without a filed row. The next start
    // therefore gets a new run.
    gm().LeaveFlow();  // Home on MemoryGame
    startLesson(lesson);
    next();
    // The second run goes through both scenes without reporting a completed activity, so it leaves
    // a start and a filed row and nothing between them.
    next();  // files the lesson
    JournalContents c;
    std::string error;
    ASSERT_TRUE(Journal::read(dataDir(), c, error)) << error;
    std::vector<std::string> rows;
    for (const auto& e : c.events) {
        // One string per row: kind, scene, how the visit was left, then the score and slot when
        // there is a score. Rows without a scene keep the space after the kind, as in
        // "lesson_started ".
        std::string row = e.kind + " " + e.scene + (e.leftWith.empty() ? "" : " " + e.leftWith);
        if (e.wrongAnswers) row += " wrong=" + std::to_string(*e.wrongAnswers) + " slot=" + e.slot;
        rows.push_back(row);
        EXPECT_EQ(e.documentId, gm().playerData()->documentId);
        EXPECT_EQ(e.lessonIndex, 5);
        EXPECT_FALSE(e.isFap);
        if (e.seconds) {
            // The app's real clock runs here, so only a sensible range can be checked. The exact
            // arithmetic is tested with a clock set by hand.
            EXPECT_GE(*e.seconds, 0.0);
            EXPECT_LT(*e.seconds, 60.0);
        }
    }
    const std::vector<std::string> expected{
        "lesson_started ",
        "activity_completed Story wrong=3 slot=CSP5_1",
        "visit_left MemoryGame Back",
        "activity_completed Story wrong=0 slot=CSP5_1",
        "visit_left MemoryGame Home",
        "lesson_started ",
        "lesson_filed ",
    };
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(c.events.size(), expected.size());
    // The visit left with Home still belongs to the first run, and the filed row to the second.
    EXPECT_EQ(c.events[4].run, c.events[0].id);
    EXPECT_EQ(c.events[6].run, c.events[5].id);
}

TEST_F(FlowJournalTest, ARenameReachesTheJournalAtOnce) {
    std::string error;
    const auto ana = gm().AddPlayer("Ana", "things/cat", error);
    ASSERT_TRUE(ana && gm().PlayAs(ana->documentId)) << error;
    startLesson(card(true, 21, {"MemoryGame"}));
    // The lesson has a single scene, so this step files it. Ana is then in the journal under her
    // old name and no lesson is running that could carry the new one there.
    next();
    ASSERT_TRUE(gm().RenamePlayer(ana->documentId, "Ana Maria", "", error)) << error;
    JournalContents c;
    ASSERT_TRUE(Journal::read(dataDir(), c, error)) << error;
    std::vector<std::string> names;
    for (const JournalPlayer& p : c.players)
        if (p.documentId == ana->documentId) names.push_back(p.fullName);
    // Exactly one entry for this id: the rename replaces the name in the player's row and does not
    // add a second row.
    EXPECT_EQ(names, std::vector<std::string>{"Ana Maria"});
}

}  // namespace
}  // namespace dalawa::testing
