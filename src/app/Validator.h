// The content validator behind `dalawa validate DIR`: lists every error of a content pack.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace dalawa::app {

// Loads the pack in dir and builds, asleep in a private engine, every scene of the build list, every
// other scene file and every resource; then checks what a run needs of the pack as a whole: each
// manager resource holds its manager, each lesson has scenes and names only scenes of the build list.
// Returns every problem found, each once, in the order found. Nothing wakes and nothing is written.
std::vector<rt::ContentError> validatePack(const std::string& dir);

// Prints one line per error ("file: path: message") and a summary ("N errors in DIR", or
// "DIR: no errors"); returns 1 when there is an error, else 0.
int runValidate(const std::string& dir, std::ostream& out);

}  // namespace dalawa::app
