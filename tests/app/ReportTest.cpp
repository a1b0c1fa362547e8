// `dalawa report`: the report it prints of a data folder, and the folders it cannot read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../OrdinaryUser.h"
#include "ProgramRunner.h"
#include "app/Report.h"
#include "core/Journal.h"
#include "platform/Log.h"

namespace dalawa::app {
namespace {

namespace fs = std::filesystem;

// Calls runReport on a temporary folder and checks its exit code and what it writes to its two
// streams. SetUp gives each test an empty folder and TearDown removes it, so a test begins with no
// journal and puts there what it needs. One test tries folders without a usable journal in the
// three formats; the other keeps a Journal open for writing while the report reads the same
// folder.
class ReportFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dalawa-report-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ReportFolderTest, NoJournalOrADamagedOneIsAClearMessageAndExitOne) {
    struct Case {
        std::string name;
        std::string content;  // of journal.sqlite; empty: no file
        std::string message;
    };
    const Case cases[] = {
        {"none", "", "no journal in"},
        {"garbage", std::string(4096, 'z'), "is damaged"},
        {"empty file", std::string(), "not a dalawa journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / Journal::kFileName);
        // The name decides whether a file exists, not the content: "none" and "empty file" both
        // have empty content, but the second leaves a file of zero bytes.
        if (c.name != "none") std::ofstream(dir_ / Journal::kFileName) << c.content;
        for (ReportFormat f : {ReportFormat::Text, ReportFormat::Csv, ReportFormat::Html}) {
            std::ostringstream out, err;
            EXPECT_EQ(runReport(dir_.string(), f, out, err), 1);
            EXPECT_EQ(out.str(), "");
            const std::string message = err.str();
            EXPECT_EQ(message.rfind("dalawa report: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        }
    }
    // Reading never changes what it reads.
    EXPECT_EQ(fs::file_size(dir_ / Journal::kFileName), 0u);
}

TEST_F(ReportFolderTest, AJournalWithRowsIsReportedWhileItsWriterHoldsItOpen) {
    Journal writer(dir_);
    writer.lessonStarted("doc-1", "Ana", true, 9);
    writer.activityCompleted("doc-1", "MCOneImageThreeChoices", "FAP9_1", 4);
    writer.lessonFiled("doc-1");
    std::ostringstream out, err;
    ASSERT_EQ(runReport(dir_.string(), ReportFormat::Csv, out, err), 0) << err.str();
    std::istringstream rows(out.str());
    std::string header, row, extra;
    std::getline(rows, header);
    std::getline(rows, row);
    EXPECT_FALSE(std::getline(rows, extra));
    EXPECT_EQ(row.substr(0, row.find(",\"20")), "\"doc-1\",\"Ana\",FAP,9,1");
    EXPECT_EQ(row.substr(row.size() - 6), "4,0,0\r");  // wrong answers, not finished, skipped
}

// A report only reads: a journal closed by its writer is read as it is, leaving no side files
// behind; values no run could have (a damaged or edited journal) show as they are, never wrapped.
TEST_F(ReportFolderTest, AReportOnlyReadsAndShowsOutOfRangeValuesAsTheyAre) {
    {
        Journal writer(dir_);
        writer.setClock([] { return 0.0; });
        writer.lessonStarted("doc-1", "Ana", true, 9);
        writer.lessonFiled("doc-1");
        writer.lessonStarted("doc-2", "Ben", false, 3);
        writer.lessonFiled("doc-2");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / Journal::kFileName).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE events SET seconds = 1e308 WHERE document_id = 'doc-1' AND kind = 'lesson_filed';"
                           "UPDATE events SET seconds = -5 WHERE document_id = 'doc-2' AND kind = 'lesson_filed';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    ASSERT_EQ(before, (std::vector<std::string>{"device-id", "journal.sqlite"}));
    std::ostringstream out, err;
    ASSERT_EQ(runReport(dir_.string(), ReportFormat::Text, out, err), 0) << err.str();
    EXPECT_EQ(listing(), before);
    EXPECT_NE(out.str().find("1e+308 s"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("-5 s"), std::string::npos) << out.str();
}

// A report is asked for where the program may not write: a data folder a grown-up made read-only,
// closed cleanly or left by a writer that was killed (its rows still in the -wal). The rows are
// reported and the folder is left as it was.
TEST_F(ReportFolderTest, AReadOnlyDataFolderIsReportedAndLeftAsItWas) {
    const fs::path killed = dir_ / "killed";
    {
        Journal writer(dir_);
        writer.lessonStarted("doc-1", "Ana", true, 9);
        writer.lessonFiled("doc-1");
        // A copy taken while the writer is open is what a kill leaves behind.
        fs::create_directories(killed);
        for (const char* name : {"journal.sqlite", "journal.sqlite-wal", "journal.sqlite-shm", "device-id"})
            if (fs::exists(dir_ / name)) fs::copy_file(dir_ / name, killed / name);
    }
    ASSERT_TRUE(fs::exists(killed / "journal.sqlite-wal"));
    auto listing = [](const fs::path& folder) {
        std::vector<std::pair<std::string, std::uintmax_t>> files;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), e.file_size());
        std::sort(files.begin(), files.end());
        return files;
    };
    dalawa::testing::OrdinaryUser::letRead(dir_);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (const fs::path& folder : {killed, dir_}) {
        SCOPED_TRACE(folder.filename().string());
        const auto before = listing(folder);
        fs::permissions(folder, readOnly);
        std::ostringstream out, err;
        int code = -1;
        {
            dalawa::testing::OrdinaryUser user;
            if (!user.effective()) GTEST_SKIP() << "running as root, and root's rights could not be given up";
            code = runReport(folder.string(), ReportFormat::Csv, out, err);
        }
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(code, 0) << err.str();
        EXPECT_NE(out.str().find("\"doc-1\",\"Ana\",FAP,9,1"), std::string::npos) << out.str();
        EXPECT_EQ(listing(folder), before);
    }
}

// A report sent to a file beyond the file size limit: the limit's signal does not kill the program,
// which says the report was not written whole and exits 1.
TEST_F(ReportFolderTest, AReportCutByTheFileSizeLimitSaysSo) {
    {
        Journal writer(dir_);
        writer.lessonStarted("doc-1", "Ana", true, 9);
        writer.lessonFiled("doc-1");
    }
    const dalawa::testing::ProgramResult r = dalawa::testing::runProgramIn(
        "/bin/sh", dir_.string(),
        {"-c", "ulimit -f 1 && exec \"$0\" report --data-dir . --format html > report.html", DALAWA_BINARY});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("the report could not be written out"), std::string::npos) << r.err;
    EXPECT_LE(fs::file_size(dir_ / "report.html"), 512u);
}

}  // namespace
}  // namespace dalawa::app
