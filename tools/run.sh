#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), and runs it on the bundled demo content.
# With a display it opens the window; without one it plays the demo script headless.
# Extra arguments go to the program (for example --fullscreen or --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=build
bash tools/deps.sh
BUILD_TARGETS=dalawa bash tools/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/dalawa "$@"
fi
echo "No display: playing the demo script headless (content/demo/scripts/tour.txt)"
exec ./build/dalawa --headless --script content/demo/scripts/tour.txt "$@"
