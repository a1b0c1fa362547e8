/*
 * Reads the journal of a data folder, summarizes it and prints it in the asked format; the exit
 * code is 0 only when the stream took the whole text.
 */
#include "app/Report.h"

#include <filesystem>
#include <ostream>

#include "platform/Files.h"

namespace dalawa::app {

int reportWrittenWhole(std::ostream& out, std::ostream& err) {
    if (out) return 0;
    err << "dalawa report: the report could not be written out (a full disk or a file size limit?)\n";
    return 1;
}

int runReport(const std::string& dataDir, ReportFormat format, std::ostream& out, std::ostream& err) {
    const std::filesystem::path folder = rt::dataDirectory(dataDir);
    JournalContents journal;
    std::string error;
    if (!Journal::read(folder, journal, error)) {
        err << "dalawa report: " << printableText(error) << "\n";
        return 1;
    }
    // Without the flush, text still in the buffer could fail to reach a full disk after out had
    // been tested.
    out << formatReport(summarize(journal), format, folder.string()) << std::flush;
    return reportWrittenWhole(out, err);
}

}  // namespace dalawa::app
