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

// Runs DALAWA_BINARY with args, feeding input on standard input, and waits for it.
ProgramResult runProgram(const std::vector<std::string>& args, const std::string& input = "");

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

private:
    std::string readLine();
    int pid_ = -1;
    int in_ = -1;   // the child's standard input
    int out_ = -1;  // the child's standard output
    std::string buffer_;
};

}  // namespace dalawa::testing
