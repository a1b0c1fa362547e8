// dalawa: the program.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    // Starts at argv + 1 to skip the program's own name: `dalawa validate DIR` gives {"validate",
    // "DIR"}.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const dalawa::app::ParseResult parsed = dalawa::app::parseCommandLine(args);
    // A command line that cannot be parsed ends here, before runProgram() is called.
    if (!parsed.error.empty()) {
        std::cerr << "dalawa: " << parsed.error << "\n" << dalawa::app::usage();
        return 2;
    }
    return dalawa::app::runProgram(parsed.options, std::cin, std::cout, std::cerr);
}
