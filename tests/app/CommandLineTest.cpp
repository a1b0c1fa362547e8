// The command line and the splitting of automation commands into words.
#include <gtest/gtest.h>

#include "app/Automation.h"
#include "app/CommandLine.h"

using namespace dalawa::app;

namespace {

// With no subcommand word among the arguments the command comes out as Run. The lone "-" after
// --script also has to be taken as that option's value, although it begins like an option.
TEST(CommandLine, ReadsEveryOption) {
    auto r = parseCommandLine({"--content", "pack", "--data-dir", "data", "--headless", "--fps", "30", "--seed",
                               "42", "--script", "-", "--screenshot-dir", "shots", "--log", "run.log"});
    // An ASSERT rather than an EXPECT: after a parse error the option values below would mean
    // nothing, so the test stops here and prints the error.
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.command, Options::Command::Run);
    EXPECT_EQ(o.content, "pack");
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.logFile, "run.log");
}

// Each message is compared whole, so rewording one in the parser means changing it here too.
TEST(CommandLine, RefusesBadInputWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The range-for keeps this temporary vector alive until the loop ends, so the reference c
    // stays valid. For --fps, 0 lies just below the lowest accepted value of 1 and gets the same
    // message as a word that is no number; an option that ends the list, such as --content, has no
    // value to take.
    for (const Case& c : std::vector<Case>{
             {{"--fps", "0"}, "--fps takes a whole number from 1 to 1000, not \"0\""},
             {{"--fps", "sixty"}, "--fps takes a whole number from 1 to 1000, not \"sixty\""},
             {{"--seed", "-1"}, "--seed takes a whole number, not \"-1\""},
             {{"--content"}, "--content needs a value"},
             {{"--frobnicate"}, "unknown option \"--frobnicate\""},
             {{"validate"}, "validate takes one folder: dalawa validate DIR"},
             {{"report", "--format", "pdf"}, "--format takes text, csv or html, not \"pdf\""},
             {{"report", "--format"}, "--format needs a value"},
             {{"report", "--headless"},
              "report takes only --data-dir DIR or --database URL, and --format text|csv|html, not \"--headless\""},
             {{"report", "--database", "postgresql://x", "--data-dir", "d"}, "report reads --data-dir or --database, not both"},
             {{"enroll", "http://school:8750"}, "enroll takes the school's address and the device key: dalawa enroll ADDRESS KEY"},
             {{"--sync"}, "--sync needs a value"},
         })
        EXPECT_EQ(parseCommandLine(c.args).error, c.error);
}

TEST(CommandLine, Subcommands) {
    auto v = parseCommandLine({"validate", "content/demo"});
    EXPECT_EQ(v.options.command, Options::Command::Validate);
    EXPECT_EQ(v.options.validateDir, "content/demo");
    EXPECT_EQ(parseCommandLine({"schema"}).options.command, Options::Command::Schema);
    auto report = parseCommandLine({"report", "--format", "html", "--data-dir", "school"});
    ASSERT_EQ(report.error, "");
    EXPECT_EQ(report.options.command, Options::Command::Report);
    EXPECT_EQ(report.options.reportFormat, "html");
    EXPECT_EQ(report.options.dataDir, "school");
    // Without --format the report falls back to text.
    EXPECT_EQ(parseCommandLine({"report"}).options.reportFormat, "text");
    auto classReport = parseCommandLine({"report", "--database", "postgresql://school/dalawa"});
    ASSERT_EQ(classReport.error, "");
    EXPECT_EQ(classReport.options.database, "postgresql://school/dalawa");
    // The words after sync-server land in rest in their order, --database included. The enroll
    // command below differs: its --data-dir is taken out into dataDir and only the address and key
    // stay in rest.
    auto server = parseCommandLine({"sync-server", "enroll", "--database", "x"});
    EXPECT_EQ(server.options.command, Options::Command::SyncServer);
    EXPECT_EQ(server.options.rest, (std::vector<std::string>{"enroll", "--database", "x"}));
    auto enroll = parseCommandLine({"enroll", "school:8750", "ABCD-EFGH", "--data-dir", "d"});
    ASSERT_EQ(enroll.error, "");
    EXPECT_EQ(enroll.options.command, Options::Command::Enroll);
    EXPECT_EQ(enroll.options.rest, (std::vector<std::string>{"school:8750", "ABCD-EFGH"}));
    EXPECT_EQ(enroll.options.dataDir, "d");
    EXPECT_EQ(parseCommandLine({"--sync", "school:8750"}).options.sync, "school:8750");
    EXPECT_EQ(parseCommandLine({"--version"}).options.command, Options::Command::Version);
}

// A # followed by a space starts a comment, while #Title remains a word. Quotes may open in the
// middle of a word: text:"Ripe apple" gives the single word text:Ripe apple. Inside quotes a
// backslash keeps the next quote or backslash as a plain character. An empty line or a bare
// comment succeeds with no words.
TEST(AutomationCommand, SplitsWordsAndQuotes) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    for (const Case& c : std::vector<Case>{
             {"tap Canvas/Start", {"tap", "Canvas/Start"}},
             {"  expect-text #Title \"Hello, world\"  # comment", {"expect-text", "#Title", "Hello, world"}},
             {"tap text:\"Ripe apple\"", {"tap", "text:Ripe apple"}},
             {"expect-log \"say \\\"hi\\\" \\\\ now\"", {"expect-log", "say \"hi\" \\ now"}},
             {"# only a comment", {}},
             {"", {}},
         }) {
        // Declared inside the loop so that no words or error of an earlier case can reach the next
        // comparison.
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(splitCommand(c.line, words, error)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
    std::vector<std::string> words;
    std::string error;
    // The quote is still open when the line ends, so the split fails instead of returning the rest
    // as a word.
    EXPECT_FALSE(splitCommand("expect-log \"open", words, error));
    EXPECT_EQ(error, "unterminated quote");
}

}  // namespace
