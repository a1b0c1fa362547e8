#!/bin/bash
# The memory of playing a song of several minutes: makes a 6-minute song by repeating the demo song
# with sox, plays it through the audio device (SDL's dummy driver) streamed and decoded whole, and
# prints the resident memory of each while it plays.
# Usage: bench/song_memory.sh [BUILD_DIR] [SECONDS]   (default: build, 20 s of each)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-20}
cmake --build "$build" --target bench_song_memory -j 3 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox "$root/content/demo/clips/en/songs/sun.ogg" -C 3 "$work/long.ogg" repeat 14
echo "song: $(soxi -D "$work/long.ogg") s, $(($(stat -c %s "$work/long.ogg") / 1024)) KiB on disk"
for mode in stream whole; do
  "$build/bench/bench_song_memory" "$mode" "$work/long.ogg" "$seconds" | awk -v m="$mode" '
    /rss_kib/ { split($3, a, "="); if (!first) first = a[2]; last = a[2] }
    /peak_growth/ { split($2, g, "="); printf "%-7s rss at start %6d KiB, after %s s %6d KiB, peak growth %6d KiB\n", m, first, "'"$seconds"'", last, g[2] }'
done
