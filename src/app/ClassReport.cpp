// `dalawa report --database`: the class's journal read from the school's database.
#include <ostream>

#include "app/ClassDatabase.h"
#include "app/Report.h"

namespace dalawa::app {

int runClassReport(const std::string& databaseUrl, ReportFormat format, std::ostream& out, std::ostream& err) {
    ClassDatabase db;
    JournalContents journal;
    std::string error;
    if (!db.connect(databaseUrl, error) || !db.read(journal, error)) {
        err << "dalawa report: " << printableText(error) << "\n";
        return 1;
    }
    out << formatClassReport(summarize(journal), format, db.where()) << std::flush;
    return reportWrittenWhole(out, err);
}

}  // namespace dalawa::app
