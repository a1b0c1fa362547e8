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
# Without a display the tour plays into a fresh temporary data folder, so the user's own players and
# lessons are never touched; what it printed goes to build/logs/tour.log and one line says how it went.
tour="$root/content/demo/scripts/tour.txt"
data=$(mktemp -d "${TMPDIR:-/tmp}/dalawa-tour.XXXXXX")
trap 'rm -rf "$data"' EXIT
mkdir -p "$root/build/logs"
log="$root/build/logs/tour.log"
steps=$(grep -cvE '^[[:space:]]*(#|$)' "$tour")
if "$root/build/dalawa" --headless --data-dir "$data" --script "$tour" "$@" >"$log" 2>&1; then
  echo "Demo tour passed headless: all $steps steps of content/demo/scripts/tour.txt, in a temporary data folder (log: build/logs/tour.log)"
else
  echo "Demo tour FAILED headless: $(grep -m1 '^line [0-9]*:' "$log" || tail -n 1 "$log") (log: build/logs/tour.log)"
  exit 1
fi
