// Logging at two levels, information and error. Every line goes to the installed sinks (stderr,
// a log file) and to the in-memory history that tests and automation scripts read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dalawa::rt {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void info(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Where lines go besides the history. Passing an empty function removes the sink.
using Sink = std::function<void(const LogLine&)>;
void setSink(Sink sink);
// Echo lines to stderr (on by default for the program, off in tests).
void setEchoToStderr(bool on);
// Append lines to a file; returns false (and logs nothing) when it cannot be opened.
bool setFile(const std::string& path);

// Number of lines written since the process started; a position in the history.
std::size_t mark();
// Lines written since a mark (the history keeps the newest lines only, see kHistoryLimit).
std::vector<LogLine> since(std::size_t mark);
// True if a line containing text was written since the mark.
bool containsSince(std::size_t mark, std::string_view text);

inline constexpr std::size_t kHistoryLimit = 100000;

}  // namespace log

// Collects the lines written during its lifetime; for tests.
class LogCapture {
public:
    LogCapture();
    std::vector<LogLine> lines() const;
    std::vector<std::string> infos() const;
    std::vector<std::string> errors() const;
    bool contains(std::string_view text) const;
    bool containsError(std::string_view text) const;
    std::size_t count(std::string_view exactText) const;

private:
    std::size_t start_;
};

}  // namespace dalawa::rt
