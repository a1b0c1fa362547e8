/*
 * Keeps two lists of lessons for one player, one per track, and turns the chosen list and page
 * into table rows and a bar plot. Open fills the lists; a tab, a page button or a language change
 * then alters a little state and calls draw, which removes what the last draw made and builds
 * everything again. Table and plot get the same page of lessons and place them by the same row
 * spacing, so each bar lines up with its row. Saving a report is separate: it exports without
 * using the player or page on the panel.
 */
#include "shell/CornerReport.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/Language.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/GrownUpsCorner.h"

namespace dalawa {

DALAWA_REGISTER(CornerReport)
void CornerReport::reflect(rt::TypeBuilder<CornerReport>& t) {
    t.field("reportPanel", &CornerReport::reportPanel);
    t.field("reportTitle", &CornerReport::reportTitle);
    t.field("fapTab", &CornerReport::fapTab);
    t.field("cspTab", &CornerReport::cspTab);
    t.field("rowTemplate", &CornerReport::rowTemplate);
    t.field("rowSpacing", &CornerReport::rowSpacing);
    t.field("rowsPerPage", &CornerReport::rowsPerPage);
    t.field("nothingYet", &CornerReport::nothingYet);
    t.field("plotArea", &CornerReport::plotArea);
    t.field("barColor", &CornerReport::barColor);
    t.field("pageText", &CornerReport::pageText);
    t.field("previousButton", &CornerReport::previousButton);
    t.field("nextButton", &CornerReport::nextButton);
    t.field("titleLabel", &CornerReport::titleLabel);
    t.field("nothingLabel", &CornerReport::nothingLabel);
    t.field("noJournal", &CornerReport::noJournal);
    t.field("pageLabel", &CornerReport::pageLabel);
    t.field("notDone", &CornerReport::notDone);
    t.field("reportSaved", &CornerReport::reportSaved);
    t.field("reportNotSaved", &CornerReport::reportNotSaved);
    t.op("ShowFap", &CornerReport::ShowFap);
    t.op("ShowCsp", &CornerReport::ShowCsp);
    t.op("NextPage", &CornerReport::NextPage);
    t.op("PreviousPage", &CornerReport::PreviousPage);
    t.op("Close", &CornerReport::Close);
    t.op("SaveReportCsv", &CornerReport::SaveReportCsv);
    t.op("SaveReportHtml", &CornerReport::SaveReportHtml);
}

namespace {

constexpr rt::Color kReportInk{0.15f, 0.2f, 0.22f, 1};
constexpr rt::Color kReportGrid{0.8f, 0.83f, 0.85f, 1};

// An object of the report at (x, y) of parent, w by h.
rt::GameObject& reportObject(rt::GameObject& parent, const std::string& name, rt::Vec2 at, rt::Vec2 box) {
    rt::GameObject& o = rt::Engine::current().createObject(name, &parent.transform(), true);
    if (auto* rect = o.rectTransform()) {
        rect->anchoredPosition = at;
        rect->sizeDelta = box;
    }
    return o;
}

// Text and box helpers turn raycastTarget off, so what the plot draws takes no taps. The given
// position is treated as the centre of the box by the callers.
rt::Text& reportText(rt::GameObject& parent, const std::string& name, const std::string& value, float size, rt::Vec2 at,
                     rt::Vec2 box, rt::TextAlign align) {
    auto& text = reportObject(parent, name, at, box).addComponent<rt::Text>();
    text.fontSize = size;
    text.color = kReportInk;
    text.alignment = align;
    text.raycastTarget = false;
    text.setText(value);
    return text;
}

rt::GameObject& reportBox(rt::GameObject& parent, const std::string& name, rt::Color color, rt::Vec2 at, rt::Vec2 box) {
    rt::GameObject& o = reportObject(parent, name, at, box);
    auto& image = o.addComponent<rt::Image>();
    image.color = color;
    image.raycastTarget = false;
    return o;
}

// A row without the named child, or whose child has no Text, is left as it is, so a template may
// lack a column.
void setReportCell(rt::GameObject& row, const char* cell, const std::string& value) {
    if (rt::Transform* child = row.transform().find(cell))
        if (auto* text = child->gameObject().getComponent<rt::Text>()) text->setPlainText(value);
}

// A run's time, kept inside the plot when the journal holds a value no run can take.
double plottedSeconds(const ReportLesson& l) {
    // NaN, infinity, zero and negative times give 0, and larger ones stop at 1e9: -5 becomes 0,
    // 2e12 becomes 1e9. The finite check comes first because NaN would pass through std::min
    // unpredictably.
    return std::isfinite(l.lastSeconds) && l.lastSeconds > 0 ? std::min(l.lastSeconds, 1e9) : 0.0;
}

}  // namespace

// The template only serves to be copied, so it stays hidden; drawTable switches each copy on.
void CornerReport::start() {
    if (rowTemplate) rowTemplate->setActive(false);
    if (reportPanel) reportPanel->setActive(false);
}

void CornerReport::update() {
    // The corner's language switch sits behind the panel, but a script or a key may still flip it.
    if (!isOpen() || !GameManager::instance || ActivityContext::current().languageIndex() == shownLanguage_) return;
    // draw records the language it used, so one switch causes one redraw. The track and page stay
    // as they were.
    draw();
}

std::string CornerReport::say(const ScriptableLabel* label) const { return GrownUpsCorner::say(label); }

void CornerReport::saveReport(ReportFormat format) {
    std::filesystem::path written;
    std::string error;
    // exportReport fills either the path written or the error. The error's detail goes to the log,
    // while the person at the screen gets the label's wording.
    if (!exportReport(rt::Application::persistentDataPath(), format, written, error)) {
        rt::log::error("The report was not saved: " + error);
        GrownUpsCorner::tell(*this, say(reportNotSaved));
        return;
    }
    rt::log::info("Saved the report " + written.string());
    GrownUpsCorner::tell(*this, GrownUpsCorner::fill(say(reportSaved), "file", written.string()));
}

bool CornerReport::isOpen() const { return reportPanel && reportPanel->activeSelf(); }

void CornerReport::Open(const std::string& documentId, const std::string& name, const std::vector<ReportLesson>* lessons) {
    // With no journal both lists are empty, just as for a player without lessons; journalRead_ is
    // what lets draw tell the two apart and pick the right message.
    journalRead_ = lessons != nullptr;
    fapLessons_ = lessons ? lessonsOf(*lessons, documentId, true) : std::vector<ReportLesson>();
    cspLessons_ = lessons ? lessonsOf(*lessons, documentId, false) : std::vector<ReportLesson>();
    name_ = name;
    // The second test covers two empty lists: with 0 and 3 lessons the other track opens, with 0
    // and 0 this one does, showing the message.
    fap_ = !fapLessons_.empty() || cspLessons_.empty();
    page_ = 0;
    if (reportPanel) {
        reportPanel->transform().setAsLastSibling();
        reportPanel->setActive(true);
    }
    draw();
}

void CornerReport::showTrack(bool fap) {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    fap_ = fap;
    // The tracks differ in length, so a page number of one means nothing in the other.
    page_ = 0;
    draw();
}

int CornerReport::pageCount() const {
    const std::size_t n = (fap_ ? fapLessons_ : cspLessons_).size();
    const std::size_t per = static_cast<std::size_t>(std::max(1, rowsPerPage));
    // Division rounded up: at 8 rows a page, 16 lessons give 23 / 8 = 2 pages and 17 give 24 / 8 =
    // 3. No lessons give 0, raised to 1 so that the clamp in draw has a valid range.
    return std::max(1, static_cast<int>((n + per - 1) / per));
}

void CornerReport::NextPage() {
    // page_ counts from 0, so the last page is pageCount() - 1; turning stops there and does not
    // wrap round.
    if (page_ + 1 >= pageCount()) return;
    ++page_;
    draw();
}

void CornerReport::PreviousPage() {
    if (page_ == 0) return;
    --page_;
    draw();
}

void CornerReport::Close() {
    if (AudioManager::instance) AudioManager::instance->ButtonClick();
    clearDrawn();
    if (reportPanel) reportPanel->setActive(false);
}

void CornerReport::clearDrawn() {
    // What rows_ and bars_ hold is in drawn_ too, so destroying through drawn_ alone covers them
    // and nothing is destroyed twice.
    for (auto& o : drawn_) {
        if (!o) continue;
        o->setActive(false);  // gone at once for taps and selectors; destroyed at the frame's end
        engine().destroy(*o);
    }
    drawn_.clear();
    rows_.clear();
    bars_.clear();
}

void CornerReport::draw() {
    clearDrawn();
    shownLanguage_ = ActivityContext::current().languageIndex();
    if (reportTitle) reportTitle->setPlainText(GrownUpsCorner::fill(say(titleLabel), "name", name_));
    // The tab whose flag equals fap_ gets full alpha, the other is dimmed; only alpha changes, so
    // each tab keeps its own colour.
    for (auto [tab, mine] : {std::pair{fapTab.get(), true}, std::pair{cspTab.get(), false}})
        if (tab)
            if (auto* image = tab->getComponent<rt::Image>()) image->color.a = mine == fap_ ? 1.0f : 0.45f;

    const std::vector<ReportLesson>& track = fap_ ? fapLessons_ : cspLessons_;
    if (nothingYet) {
        nothingYet->gameObject().setActive(track.empty());
        nothingYet->setText(journalRead_ ? say(nothingLabel) : say(noJournal));
    }
    const int pages = pageCount();
    page_ = std::clamp(page_, 0, pages - 1);
    for (rt::GameObject* o : {previousButton.get(), nextButton.get()})
        if (o) o->setActive(pages > 1);
    if (pageText) {
        pageText->gameObject().setActive(pages > 1);
        pageText->setText(GrownUpsCorner::fill(GrownUpsCorner::fill(say(pageLabel), "n", std::to_string(page_ + 1)), "of",
                                               std::to_string(pages)));
    }
    if (plotArea) plotArea->setActive(!track.empty());
    if (track.empty()) return;

    const auto per = static_cast<std::size_t>(std::max(1, rowsPerPage));
    std::vector<const ReportLesson*> page;
    // With 11 lessons and 8 rows a page, page_ 1 starts at index 8 and takes three. The pointers
    // lead into the track's list and serve only for this draw.
    for (std::size_t i = static_cast<std::size_t>(page_) * per; i < track.size() && page.size() < per; ++i)
        page.push_back(&track[i]);
    // One scale for every page of the track, so bars of two pages compare.
    double longest = 0;
    // Lessons never finished are left out, so longest stays 0 when the track has only those.
    for (const ReportLesson& l : track)
        if (l.timesDone > 0) longest = std::max(longest, plottedSeconds(l));
    drawTable(page);
    drawPlot(page, longest);
}

void CornerReport::drawTable(const std::vector<const ReportLesson*>& page) {
    if (!rowTemplate) return;
    const rt::RectTransform* templateRect = rowTemplate->rectTransform();
    const rt::Vec2 place = templateRect ? templateRect->anchoredPosition : rt::Vec2{};
    for (std::size_t i = 0; i < page.size(); ++i) {
        const ReportLesson& l = *page[i];
        rt::GameObject& row = engine().instantiate(*rowTemplate, rowTemplate->transform().parent());
        row.setName("Row" + std::to_string(i + 1));
        row.setActive(true);
        // Rows go downward from the template: with its y at 200 and a spacing of 60, the third row
        // is at 80.
        if (auto* rect = row.rectTransform()) rect->anchoredPosition = {place.x, place.y - rowSpacing * static_cast<float>(i)};
        const bool done = l.timesDone > 0;
        setReportCell(row, "Lesson", GrownUpsCorner::lessonNumber(l.lessonIndex));
        setReportCell(row, "Done", done ? std::to_string(l.timesDone) + "x" : say(notDone));
        setReportCell(row, "When", done ? reportLocalTime(l.lastDoneAt) : "-");
        setReportCell(row, "Time", done ? reportDuration(l.lastSeconds) : "-");
        setReportCell(row, "Wrong", done ? std::to_string(l.lastWrongAnswers) : "-");
        setReportCell(row, "Unfinished", std::to_string(l.timesUnfinished));
        setReportCell(row, "Skipped", std::to_string(l.activitiesSkipped));
        // Every other row shaded, so a finger can follow a row across.
        if (auto* image = row.getComponent<rt::Image>()) image->color.a = i % 2 == 0 ? image->color.a : 0.0f;
        rows_.push_back(&row);
        drawn_.push_back(&row);
    }
}

void CornerReport::drawPlot(const std::vector<const ReportLesson*>& page, double longest) {
    rt::GameObject* area = plotArea.get();
    const rt::RectTransform* areaRect = area ? area->rectTransform() : nullptr;
    const rt::RectTransform* templateRect = rowTemplate ? rowTemplate->rectTransform() : nullptr;
    if (!areaRect || !templateRect) return;
    // A bar per row, on the row's line: the plot shares the table's parent, so the row's place less
    // the area's is the bar's place inside the area.
    const rt::Vec2 size = areaRect->size();
    // For a width of 600 these are -290 and 150. A bar reaching 150 has its value text from 155 to
    // 295, still inside the edge at 300.
    const float left = -size.x / 2 + 10, right = size.x / 2 - 150;  // room for the value after the longest bar
    // Half a row above the first row's centre. With the template at 200, the area at 0, spacing 60
    // and 8 rows, top is 230 and bottom -250, whether or not the page is full.
    const float top = templateRect->anchoredPosition.y - areaRect->anchoredPosition.y + rowSpacing / 2;
    const float bottom = top - rowSpacing * static_cast<float>(std::max(1, rowsPerPage));
    // ticks and top are divisors below, so both must be above zero even when longest is 0, and top
    // must reach longest for bars to end by right.
    const PlotScale scale = plotScale(longest);
    for (int k = 0; k <= scale.ticks; ++k) {
        const float x = left + (right - left) * static_cast<float>(k) / static_cast<float>(scale.ticks);
        drawn_.push_back(&reportBox(*area, "Grid" + std::to_string(k), kReportGrid, {x, (top + bottom) / 2}, {2, top - bottom}));
        rt::Text& tick = reportText(*area, "Tick" + std::to_string(k), reportDuration(scale.step * k), 20,
                                    {x, bottom - 22}, {120, 40}, rt::TextAlign::MiddleCenter);
        drawn_.push_back(&tick.gameObject());
    }
    for (std::size_t i = 0; i < page.size(); ++i) {
        const ReportLesson& l = *page[i];
        if (l.timesDone == 0) continue;  // a lesson only started has no time to plot
        // i counts skipped lessons too, which keeps later bars on their own rows. In the example
        // above, row 0 lands at 230 - 30 = 200, the template's own place.
        const float y = top - rowSpacing * (static_cast<float>(i) + 0.5f);
        const double seconds = plottedSeconds(l);
        // 30 seconds on a scale up to 60 fills half of 440, so 220. The minimum of 3 keeps a very
        // short or zero time visible.
        const float w = std::max(3.0f, (right - left) * static_cast<float>(seconds / scale.top));
        rt::GameObject& bar = reportBox(*area, "Bar" + std::to_string(l.lessonIndex), barColor, {left + w / 2, y},
                                        {w, rowSpacing * 0.6f});
        bars_.push_back(&bar);
        drawn_.push_back(&bar);
        rt::Text& value = reportText(*area, "Value" + std::to_string(l.lessonIndex), reportDuration(l.lastSeconds), 22,
                                     {left + w + 75, y}, {140, rowSpacing}, rt::TextAlign::MiddleLeft);
        drawn_.push_back(&value.gameObject());
    }
}

}  // namespace dalawa
