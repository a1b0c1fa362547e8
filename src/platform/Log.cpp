/*
 * Sends each log line to the enabled outputs and keeps the newest ones in memory. All functions
 * share one LogState, and write is the single way in: info and error call it, and it serves
 * stderr, the file, the sink and then the history. A mark is the running total at some moment,
 * which since turns back into a position in the history. LogCapture stores such a mark when it is
 * built and answers its queries from the lines that came later.
 */
#include "platform/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>

namespace dalawa::rt {
namespace {

struct LogState {
    std::deque<LogLine> history;
    std::size_t total = 0;  // lines ever written; history holds the last ones
    log::Sink sink;
    bool echo = false;
    std::unique_ptr<std::ofstream> file;
};

LogState& state() {
    // Built on first use, so code that logs during static initialization still finds a constructed
    // state.
    static LogState s;
    return s;
}

}  // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    LogLine line{level, std::string(text)};
    if (s.echo) {
        std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", line.text.c_str());
    }
    if (s.file) {
        *s.file << (level == LogLevel::Error ? "[error] " : "[info] ") << line.text << '\n';
        // Flushed after every line, so that lines already written are not left in the stream's
        // buffer if the program dies.
        s.file->flush();
    }
    // The sink runs before the line is stored. If it logs something itself, that inner line comes
    // first in the history.
    if (s.sink) s.sink(line);
    s.history.push_back(std::move(line));
    ++s.total;
    // Dropping the oldest line leaves total alone, and the difference between the two tells since
    // how many lines are gone.
    if (s.history.size() > kHistoryLimit) s.history.pop_front();
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }
void setSink(Sink sink) { state().sink = std::move(sink); }
void setEchoToStderr(bool on) { state().echo = on; }

bool setFile(const std::string& path) {
    // The new file is opened before the old one is let go, so a failed call leaves the current log
    // file in use.
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*f) return false;
    state().file = std::move(f);
    return true;
}

std::size_t mark() { return state().total; }

std::vector<LogLine> since(std::size_t m) {
    const LogState& s = state();
    // Number of lines already dropped. With a total of 100005 and 100000 lines kept, first is 5:
    // mark 7 starts at index 2, while mark 3 points at dropped lines and starts at 0.
    const std::size_t first = s.total - s.history.size();
    std::vector<LogLine> out;
    for (std::size_t i = (m > first ? m - first : 0); i < s.history.size(); ++i) out.push_back(s.history[i]);
    return out;
}

bool containsSince(std::size_t m, std::string_view text) {
    for (const auto& l : since(m))
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace log

LogCapture::LogCapture() : start_(log::mark()) {}
std::vector<LogLine> LogCapture::lines() const { return log::since(start_); }

std::vector<std::string> LogCapture::infos() const {
    std::vector<std::string> out;
    for (auto& l : lines())
        if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (auto& l : lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const { return log::containsSince(start_, text); }

bool LogCapture::containsError(std::string_view text) const {
    for (auto& e : errors())
        if (e.find(text) != std::string::npos) return true;
    return false;
}

// Counts lines of both levels whose whole text is equal, unlike contains, which accepts a part of
// a line.
std::size_t LogCapture::count(std::string_view exactText) const {
    std::size_t n = 0;
    for (auto& l : lines())
        if (l.text == exactText) ++n;
    return n;
}

}  // namespace dalawa::rt
