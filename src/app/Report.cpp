#include "app/Report.h"

#include <filesystem>
#include <ostream>

#if DALAWA_HAVE_CLASS_SYNC
#include "app/ClassDatabase.h"
#endif
#include "platform/Files.h"

namespace dalawa::app {

namespace {

// 0 when the report went out whole; otherwise 1, with the line that says so.
int wroteWhole(std::ostream& out, std::ostream& err) {
    if (out) return 0;
    err << "dalawa report: the report could not be written out (a full disk or a file size limit?)\n";
    return 1;
}

}  // namespace

int runReport(const std::string& dataDir, ReportFormat format, std::ostream& out, std::ostream& err) {
    const std::filesystem::path folder = rt::dataDirectory(dataDir);
    JournalContents journal;
    std::string error;
    if (!Journal::read(folder, journal, error)) {
        err << "dalawa report: " << printableText(error) << "\n";
        return 1;
    }
    out << formatReport(summarize(journal), format, folder.string()) << std::flush;
    return wroteWhole(out, err);
}

#if DALAWA_HAVE_CLASS_SYNC
int runClassReport(const std::string& databaseUrl, ReportFormat format, std::ostream& out, std::ostream& err) {
    ClassDatabase db;
    JournalContents journal;
    std::string error;
    if (!db.connect(databaseUrl, error) || !db.read(journal, error)) {
        err << "dalawa report: " << printableText(error) << "\n";
        return 1;
    }
    out << formatClassReport(summarize(journal), format, db.where()) << std::flush;
    return wroteWhole(out, err);
}

#endif

}  // namespace dalawa::app
