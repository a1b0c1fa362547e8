// The journal's report: the sums it makes, its three formats and the text it must not trust, one
// player's track, and the report saved as a file while the app's journal is open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "../OrdinaryUser.h"
#include "core/Journal.h"
#include "core/JournalReport.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace dalawa {
namespace {

namespace fs = std::filesystem;

// The UTF-8 byte order mark. Only the exported CSV file starts with it: formatReport returns its
// text without the mark, so the export tests skip kBom.size() bytes (three) before they compare or
// parse.
const std::string kBom = "\xEF\xBB\xBF";
// The column order is a contract of these tests, which read cells by position: 1 is the player, 2
// the track, 7 the wrong answers, and the last of the ten is activities_skipped. A column put in
// the middle shifts those indexes.
const std::string kCsvHeader =
    "document_id,player,track,lesson,times_done,last_done_utc,seconds,wrong_answers,times_not_finished,"
    "activities_skipped";

// Builds one journal row in memory, without a database. Seconds and wrong answers stay empty
// unless given, as on a started row, which has neither. The id, scene, slot and reason keep their
// defaults, so a test that needs them sets them on the returned event.
JournalEvent event(const std::string& kind, long long run, bool isFap, int lesson, const std::string& at,
                   std::optional<double> seconds = {}, std::optional<int> wrong = {}, const std::string& device = "d1",
                   const std::string& documentId = "doc-1") {
    JournalEvent e;
    e.kind = kind;
    e.run = run;
    e.deviceId = device;
    e.documentId = documentId;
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
    // The numbers are chosen so that a wrong way of summing shows. FAP 9 has 30 + 30 seconds of
    // activities but was filed with 65, and its wrong answers are 2 + 1. CSP 2 went from 120
    // seconds and 5 wrong answers to 45 seconds and none, so mixing its two runs would give other
    // values.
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

// The rows of a CSV text as a spreadsheet reads them: fields split at commas outside quotes, a
// quoted field's doubled quotes made one, rows ended by CRLF. nullopt when the quoting is broken.
std::optional<std::vector<std::vector<std::string>>> parseCsv(const std::string& text) {
    // There is always a row and a field to append to. After the final CRLF this leaves one row
    // holding a single empty field, which the end of the function checks for and removes.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Taken anew for each character, because adding a field or a row can move the vectors'
        // storage and leave an older reference dangling.
        std::string& field = rows.back().back();
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else quoted = false;
        } else if (c == '"') {
            if (!field.empty()) return std::nullopt;  // a quote inside an unquoted field
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Steps over the line feed of the pair. A carriage return or line feed on its own does
            // not end a row: it falls through to the last branch and becomes part of the field,
            // where a comparison of cells will show it.
            ++i;
            rows.emplace_back(1);
        } else {
            field += c;
        }
    }
    // Complete text leaves the untouched row that the last CRLF opened. An open quote, or
    // characters or a comma after the last CRLF, makes the text malformed.
    if (quoted || rows.back() != std::vector<std::string>(1)) return std::nullopt;  // not ended by CRLF
    rows.pop_back();
    return rows;
}

// Binary mode keeps CRLF and the byte order mark as they are on disk. A file that cannot be opened
// gives an empty string, so the caller's comparison fails and not this function.
std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(JournalReportTest, LessonsAreSummedPerRunAcrossDevices) {
    const std::vector<ReportLesson> lessons = summarize(merged());
    // An ASSERT, since the loop below indexes want by the position in lessons and must not run
    // past its three entries.
    ASSERT_EQ(lessons.size(), 3u);
    struct Want {
        bool isFap;
        int lesson, done, unfinished;
        std::string lastDoneAt;
        double seconds;
        int wrong;
    };
    // The order is part of what is checked: FAP before CSP, then by lesson number. Time, seconds
    // and wrong answers are those of the latest finished run, so CSP 2 shows 45 seconds and 0
    // wrong answers from the second device while its count of 2 covers both. FAP 1 was never filed
    // and keeps an empty time and zeros.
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

TEST(JournalReportTest, LessonsOfKeepOnePlayersTrackInReportOrder) {
    JournalContents j = merged();
    j.players.push_back({"doc-0", "Ben"});
    // Lesson 7 goes in before lesson 3 so that the expected {3, 7} can only come from sorting. The
    // runs become 27 and 23, which no other row uses, so each start counts as a run of its own.
    for (int lesson : {7, 3})
        j.events.push_back(event("lesson_started", 20 + lesson, true, lesson, "2026-12-04T08:00:00Z", {}, {}, "d1", "doc-0"));
    j.events.push_back(event("lesson_started", 30, false, 4, "2026-12-04T09:00:00Z", {}, {}, "d1", "doc-0"));
    const std::vector<ReportLesson> all = summarize(j);

    struct Case {
        std::string documentId;
        bool isFap;
        std::vector<int> lessons;
    };
    // Both players have lessons on both tracks, so a filter that ignored the player or the track
    // would return too many. The id doc-2 belongs to nobody and must give an empty list.
    const Case cases[] = {
        {"doc-0", true, {3, 7}}, {"doc-0", false, {4}}, {"doc-1", true, {1, 9}},
        {"doc-1", false, {2}},   {"doc-2", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.documentId + (c.isFap ? " FAP" : " CSP"));
        std::vector<int> got;
        for (const ReportLesson& l : lessonsOf(all, c.documentId, c.isFap)) {
            EXPECT_EQ(l.documentId, c.documentId);
            EXPECT_EQ(l.isFap, c.isFap);
            EXPECT_EQ(l.playerName, c.documentId == "doc-0" ? "Ben" : "Ana");
            got.push_back(l.lessonIndex);
        }
        EXPECT_EQ(got, c.lessons);
    }
    // The selection must carry each lesson's sums along unchanged, not just its number: the second
    // of Ana's FAP lessons is lesson 9 with its 3 wrong answers.
    const std::vector<ReportLesson> nine = lessonsOf(all, "doc-1", true);
    ASSERT_EQ(nine.size(), 2u);
    EXPECT_EQ(nine[1].timesDone, 1);
    EXPECT_EQ(nine[1].lastWrongAnswers, 3);
}

TEST(JournalReportTest, TextFromTheJournalCannotBreakOutOfAnyFormat) {
    JournalContents j = merged();
    // One name with something for each format: a tag and quotes for HTML, a comma and double
    // quotes for CSV, and an escape byte that would start a colour sequence in a terminal.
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
    // getline splits at the line feed and leaves the carriage return, which is why both expected
    // lines end in \r. Splitting this way works only because no cell of these rows holds a line
    // break.
    std::getline(rows, header);
    std::getline(rows, first);
    EXPECT_EQ(header, kCsvHeader + "\r");
    // Lesson 1 was started and never finished. After the track come lesson 1, done 0, an empty
    // quoted time, empty seconds and wrong answers, not finished 1 and skipped 0. The unknown
    // values are left blank, since a 0 would read as a perfect score. The escape byte has become
    // the three bytes of U+FFFD.
    EXPECT_EQ(first, "\"doc-1\",\"<script>alert('x')</script> & \"\"Ana\"\", =SUM(A1)\xEF\xBF\xBD[31m\",FAP,1,0,\"\",,,1,0\r");

    const std::string text = formatReport(lessons, ReportFormat::Text, "/data");
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    // Plain text needs no HTML escaping, so the tag stays as typed and only the control character
    // is replaced.
    EXPECT_NE(text.find("Player <script>"), std::string::npos);
}

// A parent types the name: whatever it holds, the CSV cell is text (never a formula) and the row
// keeps its shape, and the page shows it escaped.
TEST(JournalReportTest, NamesThatLookLikeFormulasAreTextInCsvAndEscapedInHtml) {
    struct Case {
        std::string name;
        std::string cell;  // the player cell as a spreadsheet reads it
        std::string html;  // as the page holds it
    };
    const std::string r = "\xEF\xBF\xBD";  // what a control character becomes
    // A first character of =, +, -, @, tab or carriage return gets an apostrophe in front, which
    // makes a spreadsheet take the cell as text. The tab and the carriage return are also
    // replaced, so "\t=1+1" reads as an apostrophe, the replacement character and =1+1. "Ana-Marie
    // = 1" stays as it is, because these signs matter only at the start.
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\",\"Ana\")", "'=HYPERLINK(\"http://x\",\"Ana\")",
         "=HYPERLINK(&quot;http://x&quot;,&quot;Ana&quot;)"},
        {"+1+cmd|' /C calc'!A0", "'+1+cmd|' /C calc'!A0", "+1+cmd|&#39; /C calc&#39;!A0"},
        {"-2+3", "'-2+3", "-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)", "@SUM(A1:A9)"},
        {"\t=1+1", "'" + r + "=1+1", r + "=1+1"},
        {"\r=1+1", "'" + r + "=1+1", r + "=1+1"},
        {"=<b>&</b>", "'=<b>&</b>", "=&lt;b&gt;&amp;&lt;/b&gt;"},
        {"Ana-Marie = 1", "Ana-Marie = 1", "Ana-Marie = 1"},
        {"Cruz, \"JJ\"\nJosé", "Cruz, \"JJ\"" + r + "José", "Cruz, &quot;JJ&quot;" + r + "José"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalContents j = merged();
        j.players = {{"doc-1", c.name}};
        const std::vector<ReportLesson> lessons = summarize(j);

        // Parsing takes the CSV quoting off again, so the cell is compared as a spreadsheet would
        // hold it and the expected values need no doubled quotes.
        const auto rows = parseCsv(formatReport(lessons, ReportFormat::Csv, "/data"));
        ASSERT_TRUE(rows.has_value());
        // One header and one row per lesson. The name with a line feed would add rows here if the
        // character reached the file.
        ASSERT_EQ(rows->size(), lessons.size() + 1);
        for (std::size_t i = 1; i < rows->size(); ++i) {
            // Ten cells whatever the name holds: the comma in the Cruz name would make eleven if
            // the field were not quoted.
            ASSERT_EQ((*rows)[i].size(), 10u) << i;
            const std::string& cell = (*rows)[i][1];
            EXPECT_EQ(cell, c.cell);
        }

        const std::string page = formatReport(lessons, ReportFormat::Html, "/data");
        // The page shows the name without the apostrophe, which belongs to the CSV cell alone.
        EXPECT_NE(page.find("<h2>Player " + c.html + " (doc-1)</h2>"), std::string::npos);
    }
}

// An activity skipped for missing content is shown as such in every format, with what was missing,
// and never makes its lesson done; the same skip in two runs is counted twice and listed once.
TEST(JournalReportTest, SkippedActivitiesShowWhatContentWasMissing) {
    JournalContents j = merged();
    // Adds a skipped row to j, setting the three fields that event() does not take. An empty slot
    // stands for an activity that has none.
    auto skip = [&](long long run, bool isFap, int lesson, const std::string& slot, const std::string& reason) {
        JournalEvent e = event("activity_skipped", run, isFap, lesson, "2026-12-05T08:00:00Z");
        e.scene = "Story";
        e.slot = slot;
        e.reason = reason;
        j.events.push_back(e);
    };
    // Run 4 is the one that finished lesson 9, so a lesson can be done and still have a skipped
    // activity. The reason carries a tag to check escaping further down.
    skip(4, true, 9, "FAP9_3", "content slot FAP9_3 has no pages <b>");
    skip(6, true, 1, "", "interactableSound names no place");
    // A second run of the same lesson. Its skip has the same scene, slot and reason as the one in
    // run 6, so the count becomes 2 while the list keeps one line.
    j.events.push_back(event("lesson_started", 7, true, 1, "2026-12-05T09:00:00Z"));
    skip(7, true, 1, "", "interactableSound names no place");
    const std::vector<ReportLesson> lessons = summarize(j);
    ASSERT_EQ(lessons.size(), 3u);
    EXPECT_EQ(lessons[0].lessonIndex, 1);
    EXPECT_EQ(lessons[0].timesDone, 0);  // skipped is not done
    EXPECT_EQ(lessons[0].activitiesSkipped, 2);
    // Each line is built as scene, slot in brackets, then the reason. The empty slot is written
    // out as "no slot", so the brackets are never empty.
    EXPECT_EQ(lessons[0].skippedActivities, std::vector<std::string>{"Story (no slot): interactableSound names no place"});
    EXPECT_EQ(lessons[1].activitiesSkipped, 1);
    EXPECT_EQ(lessons[1].lastWrongAnswers, 3);  // a skip adds no wrong answers
    EXPECT_EQ(lessons[2].activitiesSkipped, 0);

    const std::string text = formatReport(lessons, ReportFormat::Text, "/data");
    EXPECT_NE(text.find("Not finished  Skipped\n"), std::string::npos) << text;
    // The text format keeps the <b> as it was written. The HTML check at the end of this test
    // expects the same reason with the tag escaped.
    EXPECT_NE(text.find("Lesson 9 skipped, its content is missing: Story (FAP9_3): content slot FAP9_3 has no pages <b>"),
              std::string::npos) << text;
    const auto rows = parseCsv(formatReport(lessons, ReportFormat::Csv, "/data"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ((*rows)[0].back(), "activities_skipped");
    EXPECT_EQ((*rows)[1].back(), "2");
    EXPECT_EQ((*rows)[2].back(), "1");
    const std::string page = formatReport(lessons, ReportFormat::Html, "/data");
    EXPECT_NE(page.find("<li>Lesson 9: Story (FAP9_3): content slot FAP9_3 has no pages &lt;b&gt;</li>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST(JournalReportTest, TextShowsEachLessonWithItsTimeAndWrongAnswers) {
    const std::string text = formatReport(summarize(merged()), ReportFormat::Text, "/data");
    EXPECT_NE(text.find("Player Ana (doc-1)"), std::string::npos) << text;
    // The FAP section comes before the CSP section, the same order that summarize gives its
    // lessons.
    EXPECT_LT(text.find("  FAP\n"), text.find("  CSP\n"));
    EXPECT_NE(text.find("9       1x    "), std::string::npos) << text;
    // The 65 seconds of lesson 9 are split into minutes and two-digit seconds. CSP 2's 45 seconds
    // stay below a minute and are shown without a minutes part.
    EXPECT_NE(text.find("1 min 05 s    3"), std::string::npos) << text;
    EXPECT_NE(text.find("2       2x    "), std::string::npos) << text;
    EXPECT_NE(text.find("45 s          0"), std::string::npos) << text;
    // A lesson that was started but never finished says "no" where the count would be and has a
    // dash for its date.
    EXPECT_NE(text.find("1       no    -"), std::string::npos) << text;
}

// A class: Ana's merged rows, and Zoë <b>, whose name must stay text, listed after Ana by name
// though her document id sorts first.
TEST(JournalReportTest, TheClassViewShowsWhatEachChildDidByName) {
    JournalContents j = merged();
    j.players.push_back({"a-doc", "Zo\xC3\xAB <b>"});
    j.events.push_back(event("lesson_started", 1, true, 9, "2026-12-03T08:00:00Z", {}, {}, "d3", "a-doc"));
    j.events.push_back(event("lesson_started", 2, false, 3, "2026-12-03T09:00:00Z", {}, {}, "d3", "a-doc"));
    j.events.push_back(event("lesson_filed", 2, false, 3, "2026-12-03T09:05:00Z", 300.0, {}, "d3", "a-doc"));
    const std::vector<ReportLesson> lessons = summarize(j);

    const std::string text = formatClassReport(lessons, ReportFormat::Text, "school on db:5432");
    EXPECT_EQ(text.rfind("Lessons of the class in school on db:5432\n", 0), 0u) << text;
    const std::size_t grid = text.find("Class view");
    ASSERT_NE(grid, std::string::npos) << text;
    // The columns are the lessons that anyone in the class has touched: FAP 1 and 9 from Ana, CSP
    // 2 from Ana and CSP 3 from the other child. A lesson that a child never started is a dash in
    // that child's row.
    const std::string header = "  Child            FAP 1     FAP 9     CSP 2     CSP 3     \n";
    EXPECT_NE(text.find(header, grid), std::string::npos) << text;
    EXPECT_NE(text.find("  Ana (doc-1)      started   1x        2x        -         \n"), std::string::npos) << text;
    // The first column is padded by characters and not by bytes. This name with its id is 15
    // characters in 16 bytes and gets two spaces to reach 17, as "Ana (doc-1)" gets six after its
    // 11. Counting bytes would shift the row by one.
    EXPECT_NE(text.find("  Zo\xC3\xAB <b> (a-doc)  -         started   -         1x        \n"), std::string::npos) << text;
    EXPECT_LT(text.find("  Ana (doc-1)  "), text.find("  Zo\xC3\xAB"));
    // Then the same sections as a device's report.
    EXPECT_NE(text.find("Player Ana (doc-1)", grid), std::string::npos);

    const std::string html = formatClassReport(lessons, ReportFormat::Html, "school on db:5432");
    EXPECT_NE(html.find("<th class=\"child\">Zo\xC3\xAB &lt;b&gt; (a-doc)</th>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"started\">started</td>"), std::string::npos);
    // The CSV is the same for a class as for one device. The differing last arguments, x and y,
    // also show that the place the report was made from does not appear in it.
    EXPECT_EQ(formatClassReport(lessons, ReportFormat::Csv, "x"), formatReport(lessons, ReportFormat::Csv, "y"));
}

// Gives each test a folder of its own, named by process and test, so that tests running side by
// side do not meet. The log capture lets a test check that nothing was reported as an error.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("dalawa-export-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logs_ = std::make_unique<rt::LogCapture>();
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes the write right away from the reports folder, and remove_all could not
        // delete entries in such a folder. The error code absorbs the failure in tests that never
        // made one.
        fs::permissions(dir_ / "reports", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_);
    }
    // A journal with Ana's FAP 9 done (4 wrong answers) and her CSP 2 started.
    void play() {
        // The writer lives only as long as this call, so the journal is closed when a test goes on
        // to export it. A failed ASSERT in here ends only play(), not the test that called it.
        Journal writer(dir_);
        ASSERT_TRUE(writer.isOpen());
        writer.lessonStarted("doc-1", "Ana", true, 9);
        writer.activityCompleted("doc-1", "MCOneImageThreeChoices", "FAP9_1", 4);
        writer.lessonFiled("doc-1");
        writer.lessonStarted("doc-1", "Ana", false, 2);
    }
    // The folder's entries in sorted order, since directory iteration promises none. With the
    // error code, a folder that does not exist gives an empty list and no exception.
    std::vector<fs::path> reports() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir_ / "reports", ec)) out.push_back(entry.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir_;
    std::unique_ptr<rt::LogCapture> logs_;
};

// Runs with the clock of a place whose local time is not UTC, so a stamp in UTC shows.
class LocalTimeZone {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer that
    // getenv returned. The C library picks up the new zone when tzset is called.
    explicit LocalTimeZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A TZ that was not set before must be removed again: an empty value is not the same as no
    // value, and the zone would leak into later tests of the process.
    ~LocalTimeZone() {
        if (saved_) ::setenv("TZ", saved_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would put the old zone back a second time, possibly while another object still needs
    // its own.
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

// The time as the report's file name spells it, 17 characters such as 2026-12-02-160105. The
// fields run from year to second with fixed widths, so comparing two stamps as strings compares
// them in time.
std::string localStamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

TEST_F(ExportTest, AFreshFolderGetsItsReportsFolderAndAFileOfTheWholeReport) {
    play();
    JournalContents journal;
    std::string error;
    ASSERT_TRUE(Journal::read(dir_, journal, error)) << error;
    const std::vector<ReportLesson> lessons = summarize(journal);
    ASSERT_EQ(lessons.size(), 2u);

    // In a POSIX zone the sign counts westwards, so PHT-8 is eight hours ahead of UTC. A file name
    // stamped in UTC would be eight hours below the earlier of the two stamps and fail the
    // comparison.
    const LocalTimeZone manila("PHT-8");
    struct Case {
        ReportFormat format;
        const char* extension;
    };
    for (const Case& c : {Case{ReportFormat::Csv, ".csv"}, Case{ReportFormat::Html, ".html"}}) {
        SCOPED_TRACE(c.extension);
        const std::string before = localStamp(std::time(nullptr));
        fs::path written;
        ASSERT_TRUE(exportReport(dir_, c.format, written, error)) << error;
        const std::string after = localStamp(std::time(nullptr));

        EXPECT_TRUE(written.is_absolute()) << written;
        // Compares the folders themselves and not their spelling, which may differ when the
        // temporary directory is reached through a link.
        EXPECT_TRUE(fs::equivalent(written.parent_path(), dir_ / "reports")) << written;
        const std::string name = written.filename().string();
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(dalawa-report-\d{4}-\d\d-\d\d-\d{6}\)" + std::string(c.extension))))
            << name;
        // "dalawa-report-" is 14 characters long and the stamp after it 17. The export ran between
        // the two readings of the clock, so its stamp lies between them, both ends included.
        const std::string stamp = name.substr(14, 17);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);

        const std::string text = readWhole(written);
        if (c.format == ReportFormat::Csv) {
            // The file is the report a spreadsheet opens as UTF-8: the mark, the header, a row per lesson.
            ASSERT_EQ(text.rfind(kBom, 0), 0u);
            EXPECT_EQ(text.substr(kBom.size()), formatReport(lessons, ReportFormat::Csv, dir_.string()));
            const auto rows = parseCsv(text.substr(kBom.size()));
            ASSERT_TRUE(rows.has_value());
            ASSERT_EQ(rows->size(), 3u);
            // Row 0 is the header. Row 1 is the finished FAP 9 with its 4 wrong answers and row 2
            // the started CSP 2, in the order of the summary.
            EXPECT_EQ((*rows)[1][1], "Ana");
            EXPECT_EQ((*rows)[1][2], "FAP");
            EXPECT_EQ((*rows)[1][7], "4");
            EXPECT_EQ((*rows)[2][2], "CSP");
        } else {
            EXPECT_EQ(text, formatReport(lessons, ReportFormat::Html, dir_.string()));
        }
    }
    EXPECT_EQ(reports().size(), 2u);
}

TEST_F(ExportTest, ExportsInTheSameSecondGetTheirOwnFiles) {
    play();
    // Two calls usually fall in one second; when the clock ticks between them, try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Every attempt begins with an empty folder: files of an attempt that was given up would
        // otherwise appear in the comparison with reports().
        fs::remove_all(dir_ / "reports");
        fs::path first, second, third;
        std::string error;
        ASSERT_TRUE(exportReport(dir_, ReportFormat::Csv, first, error)) << error;
        const std::string firstText = readWhole(first);
        ASSERT_TRUE(exportReport(dir_, ReportFormat::Csv, second, error)) << error;
        ASSERT_TRUE(exportReport(dir_, ReportFormat::Csv, third, error)) << error;
        const std::string stem = first.stem().string();
        // Within one second the third name is the first one's stem plus a suffix. If the third
        // export still has the first one's stamp, so has the second, which ran between them;
        // checking the third is enough.
        if (third.stem().string().substr(0, stem.size()) != stem) continue;
        EXPECT_EQ(second.filename(), stem + "-2.csv");
        EXPECT_EQ(third.filename(), stem + "-3.csv");
        std::vector<fs::path> made{first, second, third};
        // The order is not first, second, third: a hyphen sorts before a dot, so the names ending
        // in -2.csv and -3.csv come before the plain one. Both lists are sorted the same way.
        std::sort(made.begin(), made.end());
        EXPECT_EQ(reports(), made);
        // The later exports must take new names and leave the first file's bytes alone.
        EXPECT_EQ(readWhole(first), firstText);
        EXPECT_EQ(readWhole(third), firstText);
        return;
    }
    FAIL() << "the clock ticked between every pair of exports";
}

TEST_F(ExportTest, NoJournalOrADamagedOneIsAReasonAndNoFile) {
    struct Case {
        std::string name;
        std::optional<std::string> journal;  // the file's bytes; nullopt: no file
        std::string reason;
    };
    // The three failures have different reasons. SQLite takes a file of no bytes for a valid,
    // empty database, so it is reported as not being a journal, while 4096 bytes of z are not a
    // database at all.
    const Case cases[] = {
        {"none", std::nullopt, "no journal in"},
        {"garbage", std::string(4096, 'z'), "is damaged"},
        {"empty file", std::string(), "not a dalawa journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / Journal::kFileName);
        if (c.journal) std::ofstream(dir_ / Journal::kFileName, std::ios::binary) << *c.journal;
        // A value from before the call, to show that a failed export clears the path and does not
        // leave the caller pointing at some older file.
        fs::path written = "stale";
        std::string error;
        EXPECT_FALSE(exportReport(dir_, ReportFormat::Csv, written, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(written.empty());
        // The journal has to be read before the folder is made, or a failed export would leave an
        // empty reports folder behind.
        EXPECT_FALSE(fs::exists(dir_ / "reports"));
    }
}

TEST_F(ExportTest, AReportsFolderThatCannotBeWrittenIsAReason) {
    play();
    fs::create_directories(dir_ / "reports");
    fs::permissions(dir_ / "reports", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    dalawa::testing::OrdinaryUser::letRead(dir_);
    fs::path written;
    std::string error;
    {
        dalawa::testing::OrdinaryUser user;
        // Root may write to a folder whatever its permission bits say, so the export would succeed
        // and the test would prove nothing. A skip still runs TearDown, which removes the folder.
        if (!user.effective()) GTEST_SKIP() << "running as root, and root's rights could not be given up";
        EXPECT_FALSE(exportReport(dir_, ReportFormat::Html, written, error));
    }
    EXPECT_NE(error.find("the report cannot be saved in " + (dir_ / "reports").string()), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(reports().empty());
}

// The grown-ups' corner reads the journal while the app's own Journal of the folder is open and
// writing: each read sees every row written so far, and the writer goes on writing after it.
TEST_F(ExportTest, TheJournalIsReadWhileItsWriterIsOpen) {
    Journal writer(dir_);
    ASSERT_TRUE(writer.isOpen());
    writer.lessonStarted("doc-1", "Ana", true, 9);
    writer.activityCompleted("doc-1", "MCOneImageThreeChoices", "FAP9_1", 4);

    // Opens the journal anew on each call, apart from the writer's own connection. EXPECT is used
    // because ASSERT returns without a value and cannot be used in a lambda that returns one.
    auto lessons = [&] {
        JournalContents journal;
        std::string error;
        EXPECT_TRUE(Journal::read(dir_, journal, error)) << error;
        return summarize(journal);
    };
    std::vector<ReportLesson> seen = lessons();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].timesDone, 0);
    // Completing an activity does not finish the lesson. It counts as unfinished until its
    // lesson_filed row is there.
    EXPECT_EQ(seen[0].timesUnfinished, 1);

    writer.lessonFiled("doc-1");
    writer.lessonStarted("doc-1", "Ana", false, 2);
    seen = lessons();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].timesDone, 1);
    EXPECT_EQ(seen[0].lastWrongAnswers, 4);
    EXPECT_EQ(seen[1].timesUnfinished, 1);

    fs::path written;
    std::string error;
    ASSERT_TRUE(exportReport(dir_, ReportFormat::Csv, written, error)) << error;
    const auto rows = parseCsv(readWhole(written).substr(kBom.size()));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 3u);

    // Ends CSP 2 after the export has read the journal, which shows that reading left the writer
    // able to write and that the next read sees the new row.
    writer.lessonFiled("doc-1");
    seen = lessons();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].timesDone, 1);
    EXPECT_TRUE(logs_->errors().empty()) << logs_->errors().front();
}

}  // namespace
}  // namespace dalawa
