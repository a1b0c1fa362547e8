#!/usr/bin/env bash
# Installs what is missing, builds, and runs dalawa on the bundled demo content.
# With a display it opens the window; without one it plays the demo script headless.
# Extra arguments go to the program (for example --fullscreen or --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/dalawa "$@"
fi
echo "No display: playing the demo script headless (content/demo/scripts/tour.txt)"
exec ./build/dalawa --headless --script content/demo/scripts/tour.txt "$@"
