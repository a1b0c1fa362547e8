// The report of a journal: what each player did, per track and lesson, as text for a terminal, CSV
// for a spreadsheet, or one self-contained HTML page with a plot of the time each lesson took.
// `dalawa report` prints it; the grown-ups' screens show it per player and save it as a file.
//
//   summarize      the journal's rows summed per player, track and lesson
//   lessonsOf      one player's lessons of one track
//   formatReport   the lessons as text, CSV or HTML
//   formatClassReport  the same for a class, with a class view
//   exportReport   a data folder's report saved under its reports/ folder
//   printableText  journal text made safe to show
//   reportDuration, reportLocalTime, plotScale  how every view writes a time and scales its plot
//
// Text from the journal (a name a parent typed) is never trusted: every format strips control
// characters, the CSV keeps a cell that looks like a formula as text, and the HTML escapes it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Journal.h"

namespace dalawa {

enum class ReportFormat { Text, Csv, Html };

// One lesson of one player, summed over every run of it in the journal.
struct ReportLesson {
    std::string documentId;
    std::string playerName;
    bool isFap = false;
    int lessonIndex = 0;
    int timesDone = 0;        // runs filed
    int timesUnfinished = 0;  // runs started and never filed (left, or the app stopped)
    std::string lastDoneAt;   // UTC time of the latest filing; empty when never done
    double lastSeconds = 0;   // real time of the latest filed run, from its start to its filing
    int lastWrongAnswers = 0; // wrong answers of the latest filed run
    // Activities skipped over every run because their content could not be played, and what each
    // was: "SCENE (SLOT): REASON", each once, in the order first met. A grown-up sees missing
    // content here, never as an activity done.
    int activitiesSkipped = 0;
    std::vector<std::string> skippedActivities;
};

// The lessons in the order the report shows them: by player, FAP before CSP, by lesson index.
std::vector<ReportLesson> summarize(const JournalContents& journal);

// The lessons of one player and track, in the order of all (the report's order).
std::vector<ReportLesson> lessonsOf(const std::vector<ReportLesson>& all, const std::string& documentId, bool isFap);

// The report of a journal read from folder (named in the heading).
std::string formatReport(const std::vector<ReportLesson>& lessons, ReportFormat format, const std::string& folder);

// The report of a whole class read from a school's database (named in the heading): the same
// lessons per child, and for text and HTML first a class view of the lessons each child has done.
// CSV holds the same rows as a device's.
std::string formatClassReport(const std::vector<ReportLesson>& lessons, ReportFormat format,
                              const std::string& database);

// Reads the journal of dataFolder and writes its report, atomically, as a new file
// dataFolder/reports/dalawa-report-YYYY-MM-DD-HHMMSS.csv (.html, .txt; local time; "-2", "-3", ...
// before the extension when that name is taken), creating the folder. Never replaces a file.
// True with the file's absolute path in written; false with a reason a person can act on when
// there is no journal, it is damaged, or the file cannot be written (then no report is left).
bool exportReport(const std::filesystem::path& dataFolder, ReportFormat format, std::filesystem::path& written,
                  std::string& error);

// s as valid UTF-8 with every control character replaced by U+FFFD: safe to print on a terminal or
// to show in a label.
std::string printableText(std::string_view s);

// A run's real time as the report writes it: "4.2 s", "42 s", "3 min 05 s"; a value no run can
// take (negative, not finite, past 1e9) as it is.
std::string reportDuration(double seconds);

// "2026-12-24T04:30:00Z" in the device's local time, "2026-12-24 12:30"; the text itself, made
// printable, when it does not read as such a time.
std::string reportLocalTime(const std::string& utc);

// The value axis of a plot of times whose longest is `longest` seconds: grid lines every `step`
// (1, 2 or 5 times a power of ten), `ticks` of them above zero (at most five), up to `top`.
struct PlotScale {
    double step = 0.1;
    int ticks = 1;
    double top = 0.1;
};
PlotScale plotScale(double longest);

}  // namespace dalawa
