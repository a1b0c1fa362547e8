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
// What plays but may not be what the author meant (a lesson that plays a scene whose controller has
// no content slot for it, so the fallback slot is played) goes to warnings when given.
std::vector<rt::ContentError> validatePack(const std::string& dir, std::vector<rt::ContentError>* warnings = nullptr);

// Prints one line per error ("file: path: message"), one per warning ("warning: file: path: message")
// and a summary ("N errors in DIR", or "DIR: no errors", then "N warnings" when there are any);
// returns 1 when there is an error, else 0: warnings alone do not fail.
int runValidate(const std::string& dir, std::ostream& out);

}  // namespace dalawa::app
