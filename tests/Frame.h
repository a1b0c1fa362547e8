// One frame of the virtual clock that tests step: the app runs at 60 frames a second.
#pragma once

namespace dalawa::testing {

inline constexpr double kFrame = 1.0 / 60;

}  // namespace dalawa::testing
