// The dalawa program: options in, a frame loop over a backend, an exit code out.
#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace dalawa::app {

// The exit code of a copy started on a data folder that another copy is using.
inline constexpr int kExitFolderInUse = 3;

// Runs the program as the command line asks; returns the exit code.
int runProgram(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace dalawa::app
