// The grown-ups' corner's report of one player, drawn on the screen rather than saved to a file a
// tablet owner cannot open: per track, the table of the saved report (lesson, times done, when,
// time, wrong answers, runs not finished, activities skipped) a page of rows at a time, and beside
// it the plot of the time each lesson of the page took, made of the runtime's rectangles and texts.
// And the whole journal's report saved as a CSV or HTML file of the data folder, for a computer.
// The figures come from the journal's report (core/JournalReport.h); this unit only lays them out.
// Every text is a label record in the corner's language.
#pragma once

#include <string>
#include <vector>

#include "core/JournalReport.h"
#include "core/LanguageLabel.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace dalawa {

class CornerReport : public rt::Component {
    DALAWA_TYPE(CornerReport, rt::Component)
public:
    // The panel over the corner, hidden until opened; its title names the player.
    rt::Ref<rt::GameObject> reportPanel;
    rt::Ref<rt::Text> reportTitle;
    // The tabs of the two tracks (Buttons); the shown one is drawn in full colour.
    rt::Ref<rt::GameObject> fapTab, cspTab;
    // A table row (children Lesson, Done, When, Time, Wrong, Unfinished, Skipped, each a Text),
    // copied rowSpacing apart below the template's place, rowsPerPage of them at most.
    rt::Ref<rt::GameObject> rowTemplate;
    float rowSpacing = 60;
    int rowsPerPage = 8;
    // Shown in place of the table when the track holds no lesson of the player's, or there is no journal.
    rt::Ref<rt::Text> nothingYet;
    // The plot's rectangle: its grid, bars and labels are made inside it for the page shown.
    rt::Ref<rt::GameObject> plotArea;
    rt::Color barColor{0.25f, 0.5f, 0.75f, 1};
    // "Page 2 of 3" between the page buttons, all three hidden when one page holds every row.
    rt::Ref<rt::Text> pageText;
    rt::Ref<rt::GameObject> previousButton, nextButton;

    const ScriptableLabel* titleLabel = nullptr;    // "{name}: the report"
    const ScriptableLabel* nothingLabel = nullptr;  // "Nothing yet: ..."
    const ScriptableLabel* noJournal = nullptr;     // the journal could not be read
    const ScriptableLabel* pageLabel = nullptr;     // "Page {n} of {of}"
    const ScriptableLabel* notDone = nullptr;       // the Done cell of a lesson only started
    const ScriptableLabel* reportSaved = nullptr;   // "Saved the report: {file}"
    const ScriptableLabel* reportNotSaved = nullptr;

    // Opens the panel on a player's lessons (all of the journal's, or nullptr when it could not be
    // read), on the first page of the track they played, English first when they played both.
    void Open(const std::string& documentId, const std::string& name, const std::vector<ReportLesson>* lessons);
    void ShowFap() { showTrack(true); }
    void ShowCsp() { showTrack(false); }
    void NextPage();
    void PreviousPage();
    void Close();
    // The whole journal's report saved under the data folder's reports/; the corner's status line
    // names the file, or says it was not saved.
    void SaveReportCsv() { saveReport(ReportFormat::Csv); }
    void SaveReportHtml() { saveReport(ReportFormat::Html); }

    bool isOpen() const;
    bool showsFap() const { return fap_; }
    int page() const { return page_; }
    int pageCount() const;
    // The table's rows on the page shown, top first, and the plot's bars, left first.
    const std::vector<rt::Ref<rt::GameObject>>& shownRows() const { return rows_; }
    const std::vector<rt::Ref<rt::GameObject>>& shownBars() const { return bars_; }

protected:
    void start() override;
    void update() override;

private:
    void showTrack(bool fap);
    void draw();
    void drawTable(const std::vector<const ReportLesson*>& page);
    void drawPlot(const std::vector<const ReportLesson*>& page, double longest);
    void clearDrawn();
    void saveReport(ReportFormat format);
    std::string say(const ScriptableLabel* label) const;

    std::vector<ReportLesson> fapLessons_, cspLessons_;
    bool journalRead_ = false;
    std::string name_;
    bool fap_ = true;
    int page_ = 0;
    int shownLanguage_ = -1;
    std::vector<rt::Ref<rt::GameObject>> rows_, bars_, drawn_;  // drawn_: everything made, to clear
};

}  // namespace dalawa
