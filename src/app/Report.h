// `dalawa report`: what the journal of a data folder says each player did, per track and lesson, as
// text for a terminal, CSV for a spreadsheet, or one self-contained HTML page with a plot of the time
// each lesson took.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/Journal.h"

namespace dalawa::app {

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
};

// The lessons in the order the report shows them: by player, FAP before CSP, by lesson index.
std::vector<ReportLesson> summarize(const JournalContents& journal);

// The report of a journal read from folder (named in the heading).
std::string formatReport(const std::vector<ReportLesson>& lessons, ReportFormat format, const std::string& folder);

// Runs the sub-command: 0 with the report on out; 1 with a message on err when the folder has no
// journal or a damaged one.
int runReport(const std::string& dataDir, ReportFormat format, std::ostream& out, std::ostream& err);

}  // namespace dalawa::app
