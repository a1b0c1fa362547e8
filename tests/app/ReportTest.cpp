// `dalawa report`: the report it prints of a data folder, and the folders it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
    // Starts one character before the last comma, so a row ending in 4,0 gives the 4 handed to
    // activityCompleted and the last column. getline drops the newline but leaves the carriage
    // return.
    EXPECT_EQ(row.substr(row.rfind(',') - 1), "4,0\r");
}

}  // namespace
}  // namespace dalawa::app
