#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), and runs it on the bundled demo content.
# With a display it opens the window; without one it plays the demo script headless.
# Extra arguments go to the program (for example --fullscreen or --data-dir DIR).
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
root=$PWD
export BUILD_DIR=build
bash tools/deps.sh
BUILD_TARGETS=dalawa bash tools/build.sh
# The program finds its pack by itself; back in the caller's folder, relative arguments keep their meaning.
cd "$here"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/dalawa" "$@"
fi
echo "No display: playing the demo script headless (content/demo/scripts/tour.txt)"
exec "$root/build/dalawa" --headless --script "$root/content/demo/scripts/tour.txt" "$@"
