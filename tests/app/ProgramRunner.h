// Runs the built dalawa program as a child process, for tests of the whole program.
#pragma once

#include <string>
#include <vector>

namespace dalawa::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs DALAWA_BINARY with args, feeding input on standard input, and waits for it. A file size
// limit (bytes, 0 for none) applies to the files it writes, not to its output.
ProgramResult runProgram(const std::vector<std::string>& args, const std::string& input = "",
                         unsigned long fileSizeLimit = 0);

// When a kill comes: once `count` lines of standard error holding `marker` have been read ("" counts
// every line; a count of 0 starts at once), `delay` seconds later. Timed from what the program
// writes, a kill lands at the same point of its run on a fast machine and on a slow one.
struct KillPoint {
    std::string marker;
    int count = 0;
    double delay = 0;
};

// Runs DALAWA_BINARY with args and kills it with SIGKILL at that point if it is still running; the
// exit code is then 128 + 9. What it printed before the kill is kept.
ProgramResult runProgramKilledAt(const std::vector<std::string>& args, const KillPoint& at);
// The same for a given program file, started in the working folder cwd.
ProgramResult runProgramIn(const std::string& binary, const std::string& cwd, const std::vector<std::string>& args);

// A running program whose standard input and output the test holds, for one command at a time.
class InteractiveProgram {
public:
    explicit InteractiveProgram(const std::vector<std::string>& args);
    ~InteractiveProgram();
    // Sends one line and returns the lines printed up to and including the answer ("ok" or "fail: ...").
    std::vector<std::string> send(const std::string& line);
    // Closes standard input and returns the exit code.
    int finish();
    // Sends sig, standard input still open, and waits up to ten seconds for the program to end: its
    // exit code (128 + the signal that ended it), or -1 when it did not end (it is then killed).
    int signalAndWait(int sig);

private:
    std::string readLine();
    int pid_ = -1;
    int in_ = -1;   // the child's standard input
    int out_ = -1;  // the child's standard output
    std::string buffer_;
};

}  // namespace dalawa::testing
