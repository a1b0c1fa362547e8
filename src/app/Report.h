// `dalawa report`: the report of a data folder's journal (core/JournalReport.h) printed as text for
// a terminal, CSV for a spreadsheet, or one self-contained HTML page.
#pragma once

#include <iosfwd>
#include <string>

#include "core/JournalReport.h"

namespace dalawa::app {

// Runs the sub-command: 0 with the report on out; 1 with a message on err when the folder has no
// journal or a damaged one.
int runReport(const std::string& dataDir, ReportFormat format, std::ostream& out, std::ostream& err);

// The report of a whole class from the school's database: 0 with it on out; 1 with a message on
// err when the database cannot be reached or read.
int runClassReport(const std::string& databaseUrl, ReportFormat format, std::ostream& out, std::ostream& err);

// The end of either: 0 when the report went out whole; otherwise 1, with the line that says so.
int reportWrittenWhole(std::ostream& out, std::ostream& err);

}  // namespace dalawa::app
