/*
 * Turns the journal's rows into one ReportLesson for each player, track and lesson, then renders
 * these as text, CSV or a web page. summarize does the counting and returns the lessons sorted by
 * document id, then track, then lesson index. The renderers depend on that order, since they form
 * groups by comparing neighbours. Names, slots and reasons stay raw until they are printed, and
 * each renderer escapes them in its own way. exportReport runs the whole chain, from reading the
 * journal to a new file in the reports folder.
 */
#include "core/JournalReport.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <tuple>

#include "platform/Files.h"
#include "platform/Utf8.h"

namespace dalawa {

namespace {

const char* trackName(bool isFap) { return isFap ? "FAP" : "CSP"; }

// Text from the journal, made safe to print: valid UTF-8 and no control characters (a name
// holding an escape sequence must not drive the teacher's terminal).
std::string printable(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t c = rt::utf8::next(s, i);
        // Line breaks and tabs are replaced too, so one value can't spread over several lines of a
        // text report. The range 0x80 to 0x9F holds the second set of control characters, which
        // some terminals obey like escape sequences.
        rt::utf8::append(out, (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) ? rt::utf8::kReplacement : c);
    }
    return out;
}

// Control characters go first, then the markup characters are escaped, both kinds of quote
// included, so the result fits in an attribute as well as in text. Going byte by byte is enough,
// because no byte of a multi-byte UTF-8 character equals an ASCII one.
std::string html(std::string_view raw) {
    const std::string s = printable(raw);
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// One CSV field: quoted, quotes doubled; a text that a spreadsheet would run as a formula (its
// first character, as typed, one of = + - @, a tab or a carriage return) is prefixed with an
// apostrophe. The guard looks at the text as typed: a spreadsheet may trim the leading tab.
std::string csvText(std::string_view raw) {
    std::string s = printable(raw);
    // The test needs raw because printable has already replaced a leading tab or carriage return
    // in s. For example =a"b is written as "'=a""b".
    if (!raw.empty() && std::string_view("=+-@\t\r").find(raw.front()) != std::string_view::npos) s.insert(0, "'");
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Behind reportLocalTime (the header says what it does).
std::string localTime(const std::string& utc) {
    std::tm tm{};
    const char* end = strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    // A time that doesn't match the format to its last character is shown as it was stored, so a
    // damaged row still gives a line in the report.
    if (!end || *end) return printable(utc);
    // timegm takes the fields as UTC, where mktime would take them as local time and shift the
    // result by the zone's offset. localtime_r then applies this computer's zone.
    const std::time_t t = timegm(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Behind reportDuration.
std::string duration(double seconds) {
    std::ostringstream out;
    // No real run is this long or below zero: the value is shown as it is, never as a wrapped number.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e9) {
        out << seconds << " s";
        return out.str();
    }
    if (seconds < 10) {
        out << std::fixed << std::setprecision(1) << seconds << " s";
    } else if (seconds < 60) {
        out << static_cast<long>(std::lround(seconds)) << " s";
    } else {
        // Rounding comes before the split into minutes and seconds, so the seconds part never
        // reads 60: 119.7 becomes 120 and prints as "2 min 00 s". The bound of 1e9 above keeps
        // lround within the range of long.
        const long total = std::lround(seconds);
        out << total / 60 << " min " << std::setw(2) << std::setfill('0') << total % 60 << " s";
    }
    return out.str();
}

// Seconds for the CSV, without a unit, so that a spreadsheet can calculate with them: 75 gives
// "75.0" where duration gives "1 min 15 s".
std::string number(double v) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << v;
    return out.str();
}

// The id follows the name so that two children of the same name can be told apart. The label is
// raw text: callers pass it through printable or html.
std::string playerLabel(const ReportLesson& l) {
    return l.playerName.empty() ? l.documentId : l.playerName + " (" + l.documentId + ")";
}

// Groups of lessons of one player and track, in report order.
template <class F>
void forEachGroup(const std::vector<ReportLesson>& lessons, F fn) {
    // Only neighbours are joined, so the list must be sorted as summarize leaves it. In another
    // order one player's track would be split into several groups, each with its own heading.
    std::size_t i = 0;
    while (i < lessons.size()) {
        std::size_t j = i;
        while (j < lessons.size() && lessons[j].documentId == lessons[i].documentId && lessons[j].isFap == lessons[i].isFap)
            ++j;
        // A player with both tracks gives two groups, FAP and then CSP. Only the first is flagged,
        // so the player's heading is printed once.
        const bool firstOfPlayer = i == 0 || lessons[i - 1].documentId != lessons[i].documentId;
        // The group is a temporary copy that ends with the call, so fn must not keep references or
        // pointers into it.
        fn(firstOfPlayer, std::vector<ReportLesson>(lessons.begin() + static_cast<long>(i), lessons.begin() + static_cast<long>(j)));
        i = j;
    }
}

// Width is counted in characters, not bytes, so a name such as "Niño" still lines up. Text that
// fills or exceeds the width is not cut but gets one space, which keeps it apart from the next
// column.
std::string pad(const std::string& s, std::size_t width) {
    const std::size_t n = rt::utf8::length(s);
    return n >= width ? s + " " : s + std::string(width - n, ' ');
}

// The lessons a class has met: every track and lesson index some child started, in report order.
std::vector<std::pair<bool, int>> classLessons(const std::vector<ReportLesson>& lessons) {
    std::vector<std::pair<bool, int>> out;
    for (const ReportLesson& l : lessons) out.emplace_back(l.isFap, l.lessonIndex);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first : a.second < b.second;  // FAP first
    });
    // unique drops only neighbouring duplicates, so it needs the sort above. A lesson that ten
    // children started becomes one column.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The children by name (as a teacher looks for them), each with their lessons.
std::vector<std::vector<const ReportLesson*>> byChild(const std::vector<ReportLesson>& lessons) {
    std::vector<std::vector<const ReportLesson*>> out;
    for (const ReportLesson& l : lessons) {
        // A new child begins where the document id changes, so this too needs each player's
        // lessons side by side. Both tracks of a child land in the same entry. The pointers lead
        // into lessons, which must outlive the result.
        if (out.empty() || out.back().front()->documentId != l.documentId) out.emplace_back();
        out.back().push_back(&l);
    }
    // Children of the same name keep their order by document id, so the table doesn't change from
    // one report to the next. Children without a name compare as empty and come first.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.front()->playerName < b.front()->playerName;
    });
    return out;
}

// Null when the child has no row for that lesson. The first match is enough, because summarize
// makes one entry for each player, track and index.
const ReportLesson* find(const std::vector<const ReportLesson*>& child, bool isFap, int index) {
    for (const ReportLesson* l : child)
        if (l->isFap == isFap && l->lessonIndex == index) return l;
    return nullptr;
}

// A cell of the class view: how many times done, "started" when only started, empty when neither.
std::string classCell(const ReportLesson* l) {
    if (!l) return "";
    // summarize makes an entry only for a lesson with a start or a filing, so an entry with
    // nothing done was started.
    return l->timesDone > 0 ? std::to_string(l->timesDone) + "x" : "started";
}

std::string textClassView(const std::vector<ReportLesson>& lessons) {
    const auto columns = classLessons(lessons);
    std::ostringstream out;
    out << "\nClass view: the lessons each child has done\n";
    // Room for the heading "Child" and one space, the least the column needs when all labels are
    // short.
    std::size_t nameWidth = 6;
    const auto children = byChild(lessons);
    // Measured on the printable label, since that is what gets printed below. The extra 2 leaves a
    // gap after the longest one.
    for (const auto& child : children) nameWidth = std::max(nameWidth, rt::utf8::length(printable(playerLabel(*child[0]))) + 2);
    out << "  " << pad("Child", nameWidth);
    for (const auto& [isFap, index] : columns) out << pad(std::string(trackName(isFap)) + " " + std::to_string(index), 10);
    out << "\n";
    for (const auto& child : children) {
        out << "  " << pad(printable(playerLabel(*child[0])), nameWidth);
        for (const auto& [isFap, index] : columns) {
            const std::string cell = classCell(find(child, isFap, index));
            out << pad(cell.empty() ? "-" : cell, 10);
        }
        out << "\n";
    }
    return out.str();
}

std::string htmlClassView(const std::vector<ReportLesson>& lessons) {
    const auto columns = classLessons(lessons);
    std::ostringstream out;
    out << "<h2>Class view</h2>\n<p>The lessons each child has done (how many times), or only started.</p>\n"
        << "<table class=\"class\">\n<tr><th>Child</th>";
    for (const auto& [isFap, index] : columns) out << "<th>" << trackName(isFap) << ' ' << index << "</th>";
    out << "</tr>\n";
    for (const auto& child : byChild(lessons)) {
        out << "<tr><th class=\"child\">" << html(playerLabel(*child[0])) << "</th>";
        for (const auto& [isFap, index] : columns) {
            const ReportLesson* l = find(child, isFap, index);
            const std::string cell = classCell(l);
            // These names are the cell classes that the style sheet in htmlReport colours, so a
            // change here needs the same change there.
            const char* kind = !l ? "no" : l->timesDone > 0 ? "done" : "started";
            out << "<td class=\"" << kind << "\">" << (cell.empty() ? "&ndash;" : html(cell)) << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</table>\n";
    return out.str();
}

std::string textReport(const std::vector<ReportLesson>& lessons, const std::string& folder, bool ofClass) {
    std::ostringstream out;
    out << (ofClass ? "Lessons of the class in " : "Lessons in the journal of ") << printable(folder) << "\n";
    if (lessons.empty()) out << "\nNo lesson has been started yet.\n";
    if (ofClass && !lessons.empty()) out << textClassView(lessons);
    forEachGroup(lessons, [&](bool firstOfPlayer, const std::vector<ReportLesson>& group) {
        if (firstOfPlayer) out << "\nPlayer " << printable(playerLabel(group[0])) << "\n";
        out << "  " << trackName(group[0].isFap) << "\n";
        out << "    " << pad("Lesson", 8) << pad("Done", 6) << pad("Last done", 18) << pad("Time", 14)
            << pad("Wrong answers", 15) << pad("Not finished", 14) << "Skipped\n";
        for (const ReportLesson& l : group) {
            // For a lesson never done the last time, duration and wrong answers hold no real
            // values, so dashes are shown in place of zeros that would look like results.
            const bool done = l.timesDone > 0;
            out << "    " << pad(std::to_string(l.lessonIndex), 8)
                << pad(done ? std::to_string(l.timesDone) + "x" : "no", 6) << pad(done ? localTime(l.lastDoneAt) : "-", 18)
                << pad(done ? duration(l.lastSeconds) : "-", 14)
                << pad(done ? std::to_string(l.lastWrongAnswers) : "-", 15) << pad(std::to_string(l.timesUnfinished), 14)
                << l.activitiesSkipped << "\n";
        }
        // Skips are listed below the table because their scene, slot and reason can be far wider
        // than a column.
        for (const ReportLesson& l : group)
            for (const std::string& what : l.skippedActivities)
                out << "    Lesson " << l.lessonIndex << " skipped, its content is missing: " << printable(what) << "\n";
    });
    return out.str();
}

std::string csvReport(const std::vector<ReportLesson>& lessons) {
    std::ostringstream out;
    // The order of these names must match the fields written below. Lines end in CR LF, the usual
    // line end for CSV.
    out << "document_id,player,track,lesson,times_done,last_done_utc,seconds,wrong_answers,times_not_finished,"
           "activities_skipped\r\n";
    for (const ReportLesson& l : lessons) {
        // The time stays in UTC as stored, unlike in the other formats. Seconds and wrong answers
        // are left blank for a lesson not done, so that an average over the column doesn't count
        // it as zero.
        out << csvText(l.documentId) << ',' << csvText(l.playerName) << ',' << trackName(l.isFap) << ','
            << l.lessonIndex << ',' << l.timesDone << ',' << csvText(l.lastDoneAt) << ','
            << (l.timesDone ? number(l.lastSeconds) : std::string()) << ','
            << (l.timesDone ? std::to_string(l.lastWrongAnswers) : std::string()) << ',' << l.timesUnfinished << ','
            << l.activitiesSkipped << "\r\n";
    }
    return out.str();
}

// A bar per lesson done: the real time its latest run took.
std::string timePlot(const std::vector<ReportLesson>& group) {
    std::vector<const ReportLesson*> done;
    for (const ReportLesson& l : group)
        if (l.timesDone > 0) done.push_back(&l);
    if (done.empty()) return "<p class=\"none\">No lesson of this track is done yet.</p>\n";
    double longest = 0;
    // A damaged value must not set the scale: one that is not finite counts as 0, and a negative
    // one never exceeds the starting 0.
    for (const ReportLesson* l : done) longest = std::max(longest, std::isfinite(l->lastSeconds) ? l->lastSeconds : 0.0);
    const PlotScale scale = plotScale(longest);
    const double step = scale.step, most = scale.top;
    const int ticks = scale.ticks;
    const int left = 70, top = 20, height = 200, bar = 36, gap = 14;
    // Each bar takes 50 pixels with its gap, and one more gap closes the right edge: three lessons
    // give 70 + 3 * 50 + 14 = 234.
    const int width = left + static_cast<int>(done.size()) * (bar + gap) + gap;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" << width << "\" height=\""
        << top + height + 50 << "\" viewBox=\"0 0 " << width << ' ' << top + height + 50 << "\">\n"
        << "<title>Time per lesson, " << trackName(done[0]->isFap) << "</title>\n";
    for (int k = 0; k <= ticks; ++k) {
        const double v = step * k;
        // SVG counts y downwards, so larger values get smaller y. With 4 ticks the lines fall at
        // 220, 170, 120, 70 and 20.
        const int y = top + height - static_cast<int>(std::lround(height * static_cast<double>(k) / ticks));
        svg << "<line x1=\"" << left << "\" x2=\"" << width << "\" y1=\"" << y << "\" y2=\"" << y
            << "\" class=\"grid\"/><text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" class=\"axis\">"
            << html(duration(v)) << "</text>\n";
    }
    for (std::size_t i = 0; i < done.size(); ++i) {
        const ReportLesson& l = *done[i];
        const double v = std::isfinite(l.lastSeconds) ? std::max(0.0, l.lastSeconds) : 0.0;
        // At least one pixel, so that a lesson of 0 seconds, such as a recovered one, still shows
        // a bar to point at. With a top of 400 s, 100 s gives 50 pixels, drawn from y 170 down to
        // 220.
        const int h = std::max(1, static_cast<int>(std::lround(height * v / most)));
        const int x = left + gap + static_cast<int>(i) * (bar + gap);
        svg << "<rect x=\"" << x << "\" y=\"" << top + height - h << "\" width=\"" << bar << "\" height=\"" << h
            << "\" class=\"bar\"><title>Lesson " << l.lessonIndex << ": " << html(duration(v)) << ", "
            << l.lastWrongAnswers << " wrong answers</title></rect>\n"
            << "<text x=\"" << x + bar / 2 << "\" y=\"" << top + height - h - 4 << "\" class=\"value\">"
            << html(duration(v)) << "</text>\n"
            << "<text x=\"" << x + bar / 2 << "\" y=\"" << top + height + 18 << "\" class=\"label\">" << l.lessonIndex
            << "</text>\n";
    }
    svg << "<text x=\"" << left + (width - left) / 2 << "\" y=\"" << top + height + 42
        << "\" class=\"label\">lesson</text>\n</svg>\n";
    return svg.str();
}

std::string htmlReport(const std::vector<ReportLesson>& lessons, const std::string& folder, bool ofClass) {
    std::ostringstream out;
    // The styles and the plots are written into the page itself, so the report is a single file
    // that can be copied or mailed on its own. The class names used here are shared with
    // htmlClassView and timePlot.
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>dalawa: " << (ofClass ? "lessons of the class" : "lessons in the journal") << "</title>\n<style>\n"
        << "body{font-family:sans-serif;margin:2em;color:#222;background:#fff}\n"
        << "h1{font-size:1.5em}h2{font-size:1.25em;margin-top:1.5em}h3{font-size:1.05em;color:#345}\n"
        << "table{border-collapse:collapse;margin:.5em 0 1em}th,td{border:1px solid #bbb;padding:.3em .7em;text-align:right}\n"
        << "th{background:#eef2f7}td.no{color:#999}td.skipped{background:#fbe3e0}ul.skipped{color:#8a2b1f}\n"
        << ".bar{fill:#3f7fbf}.grid{stroke:#ddd}.axis{font-size:11px;text-anchor:end;fill:#555}\n"
        << ".label{font-size:12px;text-anchor:middle;fill:#333}.value{font-size:10px;text-anchor:middle;fill:#234}.none{color:#777}.folder{color:#555}\n"
        << "table.class td.done{background:#e3f3e0}table.class td.started{background:#fdf3d8}table.class th:first-child{text-align:left}\n"
        << "</style>\n</head>\n<body>\n<h1>" << (ofClass ? "Lessons of the class" : "Lessons in the journal")
        << "</h1>\n<p class=\"folder\">" << (ofClass ? "Database: " : "Data folder: ") << html(folder) << "</p>\n";
    if (lessons.empty()) out << "<p class=\"none\">No lesson has been started yet.</p>\n";
    if (ofClass && !lessons.empty()) out << htmlClassView(lessons);
    forEachGroup(lessons, [&](bool firstOfPlayer, const std::vector<ReportLesson>& group) {
        if (firstOfPlayer) out << "<h2>Player " << html(playerLabel(group[0])) << "</h2>\n";
        out << "<h3>" << trackName(group[0].isFap) << "</h3>\n<table>\n<tr><th>Lesson</th><th>Done</th>"
            << "<th>Last done</th><th>Time</th><th>Wrong answers</th><th>Not finished</th><th>Skipped</th></tr>\n";
        for (const ReportLesson& l : group) {
            const bool done = l.timesDone > 0;
            out << "<tr" << (done ? "" : " class=\"no\"") << "><td>" << l.lessonIndex << "</td><td>"
                << (done ? std::to_string(l.timesDone) + "&times;" : "no") << "</td><td>"
                << (done ? html(localTime(l.lastDoneAt)) : "&ndash;") << "</td><td>"
                << (done ? html(duration(l.lastSeconds)) : "&ndash;") << "</td><td>"
                << (done ? std::to_string(l.lastWrongAnswers) : "&ndash;") << "</td><td>" << l.timesUnfinished
                << "</td><td" << (l.activitiesSkipped ? " class=\"skipped\"" : "") << ">" << l.activitiesSkipped
                << "</td></tr>\n";
        }
        out << "</table>\n";
        // The paragraph and the list are opened at the first skip found and closed only if opened,
        // so a group without skips leaves no empty list.
        bool listed = false;
        for (const ReportLesson& l : group)
            for (const std::string& what : l.skippedActivities) {
                if (!listed) out << "<p>Skipped because their content is missing:</p>\n<ul class=\"skipped\">\n";
                listed = true;
                out << "<li>Lesson " << l.lessonIndex << ": " << html(what) << "</li>\n";
            }
        if (listed) out << "</ul>\n";
        out << timePlot(group);
    });
    out << "</body>\n</html>\n";
    return out.str();
}

}  // namespace

std::vector<ReportLesson> summarize(const JournalContents& journal) {
    std::map<std::string, std::string> names;
    // When a document id occurs more than once, the last name in the list wins.
    for (const JournalPlayer& p : journal.players) names[p.documentId] = p.fullName;
    // Wrong answers per run; a run is named by its device and its lesson_started row there.
    std::map<std::pair<std::string, long long>, long long> wrong;  // a damaged journal's sums must not wrap
    // Filled for the whole journal before any start is counted, because a run's filing comes after
    // its start. The device is part of the key since row ids, and so runs, repeat between devices.
    std::map<std::pair<std::string, long long>, bool> filed;
    for (const JournalEvent& e : journal.events) {
        // Negative counts are taken as 0, and the sum stops at the largest int, so the cast to int
        // further down loses nothing.
        if (e.kind == "activity_completed")
            wrong[{e.deviceId, e.run}] = std::min<long long>(wrong[{e.deviceId, e.run}] + std::max(0, e.wrongAnswers.value_or(0)),
                                                             std::numeric_limits<int>::max());
        if (e.kind == "lesson_filed") filed[{e.deviceId, e.run}] = true;
    }
    // Skipped activities of each lesson; a skip happens inside a run, so its lesson has a start row.
    std::map<std::tuple<std::string, bool, int>, std::vector<const JournalEvent*>> skips;
    for (const JournalEvent& e : journal.events)
        if (e.kind == "activity_skipped") skips[{e.documentId, !e.isFap, e.lessonIndex}].push_back(&e);
    // The order of this map is the report's order: document id, then track with FAP first because
    // its key is false, then lesson index. forEachGroup and byChild depend on it.
    std::map<std::tuple<std::string, bool, int>, ReportLesson> lessons;
    for (const JournalEvent& e : journal.events) {
        if (e.kind != "lesson_started" && e.kind != "lesson_filed") continue;
        ReportLesson& l = lessons[{e.documentId, !e.isFap, e.lessonIndex}];  // FAP sorts first
        l.documentId = e.documentId;
        l.isFap = e.isFap;
        l.lessonIndex = e.lessonIndex;
        auto it = names.find(e.documentId);
        if (it != names.end()) l.playerName = it->second;
        const std::pair<std::string, long long> run{e.deviceId, e.run};
        if (e.kind == "lesson_started") {
            // A start whose run was never filed counts as not finished: three starts with two
            // filings give 2 done and 1 not finished. A lesson still being played when the journal
            // is read counts here too.
            if (!filed.count(run)) ++l.timesUnfinished;
            continue;
        }
        ++l.timesDone;
        // Journals merged from several devices interleave: the latest filing is the latest time.
        if (e.at >= l.lastDoneAt) {
            l.lastDoneAt = e.at;
            l.lastSeconds = e.seconds.value_or(0);
            // The wrong answers of this run alone, not of all runs of the lesson. A run without a
            // completed activity gives 0.
            l.lastWrongAnswers = static_cast<int>(wrong[run]);
        }
    }
    for (const auto& [key, rows] : skips) {
        auto it = lessons.find(key);
        // Skips add to a lesson already in the report but never create one.
        if (it == lessons.end()) continue;
        ReportLesson& l = it->second;
        for (const JournalEvent* e : rows) {
            // The count takes every skip, while the list keeps each text once: the same activity
            // skipped in three runs for the same reason counts 3 and gives one line.
            ++l.activitiesSkipped;
            const std::string what = e->scene + " (" + (e->slot.empty() ? "no slot" : e->slot) + "): " +
                                     (e->reason.empty() ? "no reason given" : e->reason);
            if (std::find(l.skippedActivities.begin(), l.skippedActivities.end(), what) == l.skippedActivities.end())
                l.skippedActivities.push_back(what);
        }
    }
    std::vector<ReportLesson> out;
    // Moving the values out is fine because the map isn't read again. Its sorted order carries
    // over to the list.
    for (auto& [key, l] : lessons) out.push_back(std::move(l));
    return out;
}

std::string formatReport(const std::vector<ReportLesson>& lessons, ReportFormat format, const std::string& folder) {
    switch (format) {
    case ReportFormat::Csv: return csvReport(lessons);
    case ReportFormat::Html: return htmlReport(lessons, folder, false);
    case ReportFormat::Text: break;
    }
    return textReport(lessons, folder, false);
}

// Text and HTML get the class view on top of the players' tables. The CSV is the same as in
// formatReport, since its rows already hold what the class view shows.
std::string formatClassReport(const std::vector<ReportLesson>& lessons, ReportFormat format, const std::string& database) {
    switch (format) {
    case ReportFormat::Csv: return csvReport(lessons);
    case ReportFormat::Html: return htmlReport(lessons, database, true);
    case ReportFormat::Text: break;
    }
    return textReport(lessons, database, true);
}


// Copies that keep the order of all, so the result can be given to code that expects report order.
std::vector<ReportLesson> lessonsOf(const std::vector<ReportLesson>& all, const std::string& documentId, bool isFap) {
    std::vector<ReportLesson> out;
    for (const ReportLesson& l : all)
        if (l.documentId == documentId && l.isFap == isFap) out.push_back(l);
    return out;
}

// These three give other code the helpers used in the reports, so that a name, duration or time
// reads the same there as in an exported file.
std::string printableText(std::string_view s) { return printable(s); }

std::string reportDuration(double seconds) { return duration(seconds); }

std::string reportLocalTime(const std::string& utc) { return localTime(utc); }

PlotScale plotScale(double longest) {
    PlotScale scale;
    if (!std::isfinite(longest) || longest < 0) longest = 0;
    // The factors 2, 2.5 and 2 take the step through 1, 2, 5, 10, 20, 50 times its starting size,
    // until five steps cover the longest value. For 17 starting steps it goes to 2 (8.5 needed),
    // then to 5 (3.4 needed) and stops.
    for (int k = 0; longest / scale.step > 5 && k < 60; ++k) scale.step *= (k % 3 == 1) ? 2.5 : 2;
    // In that example 3.4 is rounded up to 4 ticks and a top of 20. The small subtraction keeps a
    // rounding error from adding a tick when the value is an exact multiple. At least one tick is
    // kept because timePlot divides by ticks and by top.
    scale.ticks = std::max(1, static_cast<int>(std::ceil(longest / scale.step - 1e-9)));
    scale.top = scale.step * scale.ticks;
    return scale;
}

namespace {

namespace fs = std::filesystem;

// Past this many reports in one second the folder is broken, not busy.
constexpr int kMaxReportsPerSecond = 1000;

const char* extension(ReportFormat format) {
    switch (format) {
    case ReportFormat::Csv: return ".csv";
    case ReportFormat::Html: return ".html";
    case ReportFormat::Text: break;
    }
    return ".txt";
}

// "2026-12-24-173005": now, in the computer's local time, as the grown-up's clock shows it.
std::string fileStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

}  // namespace

bool exportReport(const fs::path& dataFolder, ReportFormat format, fs::path& written, std::string& error) {
    // Cleared first, so that written names a file only when the export succeeded. Every return of
    // false leaves the reason in error.
    written.clear();
    JournalContents journal;
    if (!Journal::read(dataFolder, journal, error)) return false;
    std::error_code ec;
    // The full path goes into the report and the messages, so a reader can find the folder
    // wherever the program was started from.
    const fs::path data = fs::absolute(dataFolder, ec).lexically_normal();
    if (ec) {
        error = "cannot find where " + dataFolder.string() + " is: " + ec.message();
        return false;
    }
    std::string text = formatReport(summarize(journal), format, data.string());
    // Without the byte order mark a spreadsheet may read the file in a legacy code page, and
    // "Niño" turns to mojibake.
    if (format == ReportFormat::Csv) text.insert(0, "\xEF\xBB\xBF");

    const fs::path folder = data / "reports";
    const std::string stem = "dalawa-report-" + fileStamp();
    // One copy of the app writes a data folder (its lock), so a name found free stays free until
    // the write below takes it.
    for (int n = 1; n <= kMaxReportsPerSecond; ++n) {
        // The first report of a second has no number, the next gets "-2", as in
        // dalawa-report-2026-12-24-173005-2.csv. The extension is part of the name tested, so a
        // CSV and a web page of the same second don't compete.
        const fs::path file = folder / (stem + (n > 1 ? "-" + std::to_string(n) : std::string()) + extension(format));
        const fs::file_status status = fs::symlink_status(file, ec);
        // not_found means the name is free, and is also the answer when the reports folder doesn't
        // exist yet. none means the lookup itself failed, for example for lack of permission, and
        // trying further names would not help.
        if (status.type() != fs::file_type::not_found) {
            if (status.type() != fs::file_type::none) continue;  // taken, even by a dangling link
            error = "the report cannot be saved: cannot look into " + folder.string() + ": " + ec.message();
            return false;
        }
        std::string why;
        // A failed write ends the export instead of trying the next number, since the name was
        // free and the cause lies in the folder or the disk.
        if (!rt::writeFileAtomic(file, text, why)) {
            error = "the report cannot be saved in " + folder.string() + " (" + why +
                    "); check that the folder can be written to and the disk has room";
            return false;
        }
        written = file;
        return true;
    }
    error = "the report cannot be saved: " + folder.string() + " already holds " +
            std::to_string(kMaxReportsPerSecond) + " reports named " + stem + "; move some of them away";
    return false;
}

}  // namespace dalawa
