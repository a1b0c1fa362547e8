// `dalawa report`: the sums it makes of a journal, its three formats, and the folders it cannot read.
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

JournalEvent event(const std::string& kind, long long run, bool isFap, int lesson, const std::string& at,
                   std::optional<double> seconds = {}, std::optional<int> wrong = {}, const std::string& device = "d1") {
    JournalEvent e;
    e.kind = kind;
    e.run = run;
    e.deviceId = device;
    e.documentId = "doc-1";
    e.isFap = isFap;
    e.lessonIndex = lesson;
    e.at = at;
    e.seconds = seconds;
    e.wrongAnswers = wrong;
    return e;
}

// Two devices' rows of one player, merged: CSP 2 played twice (the later run on the second device),
// FAP 9 done once with wrong answers in two activities, FAP 1 started and never finished.
JournalContents merged() {
    JournalContents j;
    j.players = {{"doc-1", "Ana"}};
    j.events = {
        event("lesson_started", 1, false, 2, "2026-12-01T08:00:00Z"),
        event("activity_completed", 1, false, 2, "2026-12-01T08:01:00Z", 60.0, 5),
        event("lesson_filed", 1, false, 2, "2026-12-01T08:02:00Z", 120.0),
        event("lesson_started", 4, true, 9, "2026-12-02T08:00:00Z"),
        event("activity_completed", 4, true, 9, "2026-12-02T08:00:30Z", 30.0, 2),
        event("activity_completed", 4, true, 9, "2026-12-02T08:01:00Z", 30.0, 1),
        event("lesson_filed", 4, true, 9, "2026-12-02T08:01:05Z", 65.0),
        event("lesson_started", 6, true, 1, "2026-12-02T09:00:00Z"),
        // The same run number on another device is another run.
        event("lesson_started", 1, false, 2, "2026-12-03T08:00:00Z", {}, {}, "d2"),
        event("activity_completed", 1, false, 2, "2026-12-03T08:00:40Z", 40.0, 0, "d2"),
        event("lesson_filed", 1, false, 2, "2026-12-03T08:00:45Z", 45.0, {}, "d2"),
    };
    return j;
}

TEST(ReportTest, LessonsAreSummedPerRunAcrossDevices) {
    const std::vector<ReportLesson> lessons = summarize(merged());
    ASSERT_EQ(lessons.size(), 3u);
    struct Want {
        bool isFap;
        int lesson, done, unfinished;
        std::string lastDoneAt;
        double seconds;
        int wrong;
    };
    const Want want[] = {
        {true, 1, 0, 1, "", 0, 0},
        {true, 9, 1, 0, "2026-12-02T08:01:05Z", 65.0, 3},
        {false, 2, 2, 0, "2026-12-03T08:00:45Z", 45.0, 0},
    };
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lessons[i].isFap, want[i].isFap);
        EXPECT_EQ(lessons[i].lessonIndex, want[i].lesson);
        EXPECT_EQ(lessons[i].timesDone, want[i].done);
        EXPECT_EQ(lessons[i].timesUnfinished, want[i].unfinished);
        EXPECT_EQ(lessons[i].lastDoneAt, want[i].lastDoneAt);
        EXPECT_DOUBLE_EQ(lessons[i].lastSeconds, want[i].seconds);
        EXPECT_EQ(lessons[i].lastWrongAnswers, want[i].wrong);
        EXPECT_EQ(lessons[i].playerName, "Ana");
    }
}

TEST(ReportTest, TextFromTheJournalCannotBreakOutOfAnyFormat) {
    JournalContents j = merged();
    j.players = {{"doc-1", "<script>alert('x')</script> & \"Ana\", =SUM(A1)\x1b[31m"}};
    const std::vector<ReportLesson> lessons = summarize(j);

    const std::string page = formatReport(lessons, ReportFormat::Html, "/data/<dir>");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Ana&quot;"), std::string::npos);
    EXPECT_NE(page.find("/data/&lt;dir&gt;"), std::string::npos);
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    EXPECT_NE(page.find("<svg"), std::string::npos);
    for (const char* fetch : {"src=", "href=", "<link", "url(", "@import"})  // one page: nothing fetched
        EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;

    const std::string csv = formatReport(lessons, ReportFormat::Csv, "/data");
    std::istringstream rows(csv);
    std::string header, first;
    std::getline(rows, header);
    std::getline(rows, first);
    EXPECT_EQ(header, "document_id,player,track,lesson,times_done,last_done_utc,seconds,wrong_answers,times_not_finished\r");
    EXPECT_EQ(first, "\"doc-1\",\"<script>alert('x')</script> & \"\"Ana\"\", =SUM(A1)\xEF\xBF\xBD[31m\",FAP,1,0,\"\",,,1\r");

    const std::string text = formatReport(lessons, ReportFormat::Text, "/data");
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_NE(text.find("Player <script>"), std::string::npos);

    // A name that a spreadsheet would run as a formula is made text.
    j.players = {{"doc-1", "=HYPERLINK(\"x\")"}};
    EXPECT_NE(formatReport(summarize(j), ReportFormat::Csv, "/d").find(",\"'=HYPERLINK(\"\"x\"\")\","), std::string::npos);
}

TEST(ReportTest, TextShowsEachLessonWithItsTimeAndWrongAnswers) {
    const std::string text = formatReport(summarize(merged()), ReportFormat::Text, "/data");
    EXPECT_NE(text.find("Player Ana (doc-1)"), std::string::npos) << text;
    EXPECT_LT(text.find("  FAP\n"), text.find("  CSP\n"));
    EXPECT_NE(text.find("9       1x    "), std::string::npos) << text;
    EXPECT_NE(text.find("1 min 05 s    3"), std::string::npos) << text;
    EXPECT_NE(text.find("2       2x    "), std::string::npos) << text;
    EXPECT_NE(text.find("45 s          0"), std::string::npos) << text;
    EXPECT_NE(text.find("1       no    -"), std::string::npos) << text;
}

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
    EXPECT_EQ(row.substr(row.rfind(',') - 1), "4,0\r");
}

}  // namespace
}  // namespace dalawa::app
