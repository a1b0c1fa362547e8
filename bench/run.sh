#!/bin/bash
# Builds the window benchmarks and runs them under a private Xvfb: the runtime against the bare
# SDL2 program, with the software and the accelerated renderer, side by side; a real click to its
# visible answer (bench_click), for the program and the bare one; then the runtime's logic alone,
# headless (a scene of 500 objects: loading it, a frame, ten minutes), in time and, with valgrind,
# in instructions; prints one table. BENCH_PROGRAM=PATH clicks another build of the program.
# Usage: bench/run.sh [BUILD_DIR]   (default: build-bench in the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}

command -v Xvfb >/dev/null || { echo "bench/run.sh: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDALAWA_SDL=ON -DDALAWA_BENCH=ON &&
        cmake --build "$build" --target dalawa dalawa_bench dalawa_logic_bench bench_bare bench_window bench_measure -j"$(nproc)"; } \
     >"$build/bench-build.log" 2>&1; then
  tail -n 30 "$build/bench-build.log" >&2
  echo "bench/run.sh: the build failed (see $build/bench-build.log)" >&2
  exit 1
fi
# The click probe exists where the X test extension's library was found.
# grep reads the whole list: with -q it would stop at the match, and the build tool's broken pipe
# fails the pipeline.
if cmake --build "$build" --target help 2>/dev/null | grep -E '^(\.\.\. )?bench_click(:|$)' >/dev/null; then
  cmake --build "$build" --target bench_click -j"$(nproc)" >>"$build/bench-build.log" 2>&1 ||
    { echo "bench/run.sh: the click probe did not build (see $build/bench-build.log)" >&2; exit 1; }
else
  echo "bench/run.sh: no click probe (the build found no XTest library: apt-get install libxtst-dev)" >&2
fi

work=$(mktemp -d)
xpid=""
cleanup() {
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tools/private-x.sh
source "$root/tools/private-x.sh"
start_private_x "$work" bench/run.sh
export SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0 DALAWA_BENCH_PICTURES="$work/pictures"
mkdir -p "$work/pictures"
"$build/bench/bench_bare" --make-pictures "$work/pictures"

echo "| measure                                | renderer    | bare SDL2     | runtime       | ratio   | goal       | met  |"
echo "|----------------------------------------|-------------|---------------|---------------|---------|------------|------|"
status=0
"$build/bench/bench_measure" --bare "$build/bench/bench_bare" --runtime "$build/bench/bench_window" \
  --pictures "$work/pictures" --program "$build/dalawa" --content "$root/content/demo" || status=1

# From a click to its answer on screen: a real click through XTest, the pixels around it read back
# until they change. The bare program toggles a rectangle (many clicks in one start); the program
# answers the first question of FAP lesson 1 (its first answer button turns red or green and stays
# so: one click per start). The script prints where that button is once its screen is up, which is
# when the probe clicks. BENCH_CLICKS sets the number of clicks of each (30 by default).
if [ -x "$build/bench/bench_click" ]; then
  cat >"$work/question.txt" <<'SCRIPT'
expect-scene Start
tap #Start
wait-scene MainSelection
wait 0.5
tap #FSP
wait-scene FAPSelectionScreen
wait 0.5
tap text:"Lesson 1"
wait-scene MCOneImageThreeChoices
wait 0.5
where Canvas/Answers/Answer1
wait 60
SCRIPT
  mkdir -p "$work/click-data"
  clicks=${BENCH_CLICKS:-30}
  click() { "$build/bench/bench_click" "$@" 2>&1 | tail -n 1; }
  bare_click=$(click --clicks "$clicks" --settle 0.5 --strip 101 -- "$build/bench/bench_bare" --click on)
  # A fresh data folder per start; exec keeps the process whose window is clicked.
  app_click=$(click --runs "$clicks" --settle 1 --ready --strip 101 -- /bin/sh -c \
    'exec "$1" --content "$2" --data-dir "$(mktemp -d -p "$3")" --seed 3 --script "$4"' sh \
    "${BENCH_PROGRAM:-$build/dalawa}" "$root/content/demo" "$work/click-data" "$work/question.txt")
  awk -v bare="$bare_click" -v app="$app_click" 'BEGIN {
    nb = split(bare, b, " "); na = split(app, a, " ")
    if (nb < 5 || na < 5 || b[4] == 0 || a[4] == 0) { printf "| %-38s | %-11s | %s / %s |\n", "click to visible answer", "default", bare, app; exit 1 }
    printf "| %-38s | %-11s | %9.2f ms  | %9.2f ms  | %6.2fx | %-10s | %-4s |\n", "click to visible answer (median)", "default", b[2], a[2], a[2] / b[2], "< 17 ms", (a[2] < 17 ? "ok" : "MISS")
    printf "| %-38s | %-11s | %9.2f ms  | %9.2f ms  | %6.2fx | %-10s | %-4s |\n", "click to visible answer (p90)", "default", b[3], a[3], a[3] / b[3], "< 20 ms", (a[3] < 20 ? "ok" : "MISS")
    printf "| %-38s | %-11s | %9d of %d | %6d of %d | %7s | %-10s | %-4s |\n", "clicks answered", "default", b[4], b[4] + b[5], a[4], a[4] + a[5], "-", "all", (a[5] == 0 && b[5] == 0 ? "ok" : "MISS")
    exit (a[5] > 0 || b[5] > 0 || a[2] >= 17 || a[3] >= 20)
  }' || status=1
fi

# Resident memory of the program after ten lessons against after one: the first screen of each of
# ten English lessons entered in turn (Home in between), sampled once each has run for 3 s. The
# script prints a line at that moment, which is when /proc is read.
{
  printf 'expect-scene Start\ntap #Start\nwait-scene MainSelection\nwait 0.5\ntap #FSP\nwait-scene FAPSelectionScreen\nwait 0.5\n'
  for lesson in 1 2 3 4 5 8 9 10 11 12; do
    printf 'tap text:"Lesson %s"\nwait 3\nwhere #HomeButton\ntap #HomeButton\nwait-scene FAPSelectionScreen\nwait 0.5\n' "$lesson"
  done
} >"$work/lessons.txt"
mkfifo "$work/lessons.out"
"${BENCH_PROGRAM:-$build/dalawa}" --content "$root/content/demo" --data-dir "$(mktemp -d -p "$work")" --seed 3 \
  --script "$work/lessons.txt" >"$work/lessons.out" 2>/dev/null &
lessons_pid=$!
resident=()
while read -r line; do
  [[ $line =~ ^-?[0-9.]+\ -?[0-9.]+$ ]] || continue
  resident+=("$(awk '/^VmRSS:/ { print $2 / 1024 }' "/proc/$lessons_pid/status" 2>/dev/null)")
done <"$work/lessons.out"
wait "$lessons_pid" || true
if [ "${#resident[@]}" -eq 10 ]; then
  awk -v one="${resident[0]}" -v ten="${resident[9]}" 'BEGIN {
    printf "| %-38s | %-11s | %9.2f MB  | %9.2f MB  | %6.2fx | %-10s | %-4s |\n", "memory: lesson 1 | after lesson 10", "default", one, ten, ten / one, "<= 1.02x", (ten <= one * 1.02 ? "ok" : "MISS")
  }'
else
  echo "| memory after ten lessons               | default     | the script reached ${#resident[@]} of 10 lessons |"
  status=1
fi

# One frame of 60 pictures and 20 labels: Google Benchmark's wall time per frame.
"$build/bench/dalawa_bench" --benchmark_format=csv 2>/dev/null > "$work/frames.csv" || status=1
awk -F, '
  /^"?(bare|runtime)Frame\// {
    name = $1; gsub(/"/, "", name); split(name, part, "/")
    t = $3; unit = $5
    if (unit == "ns") t /= 1000; else if (unit == "ms") t *= 1000
    side = (part[1] == "bareFrame") ? "bare" : "runtime"
    us[side, part[2]] = t
  }
  /^"?runtimeStillFrame/ {
    t = $3; unit = $5
    if (unit == "ns") t /= 1000; else if (unit == "ms") t *= 1000
    still = t
  }
  END {
    bad = 0
    n = split("software accelerated", renderers, " ")
    for (i = 1; i <= n; i++) {
      r = renderers[i]
      if (!((("bare", r) in us) && (("runtime", r) in us))) { printf "| %-38s | %-11s | not measured |\n", "one frame (pictures)", r; bad = 1; continue }
      ratio = us["runtime", r] / us["bare", r]
      ok = ratio <= 1.3 ? "ok" : "MISS"; if (ok != "ok") bad = 1
      printf "| %-38s | %-11s | %9.2f us  | %9.2f us  | %6.2fx | %-10s | %-4s |\n", "one frame (pictures)", r, us["bare", r], us["runtime", r], ratio, "<= 1.3x", ok
    }
    if (still != "") printf "| %-38s | %-11s | %13s | %9.2f us  | %7s | %-10s | %-4s |\n", "unchanged frame (pictures)", "software", "-", still, "-", "-", "-"
    exit bad
  }' "$work/frames.csv" || status=1

# The logic of a scene of 500 objects, headless. The goals are aims, shown but not enforced.
"$build/bench/dalawa_logic_bench" --benchmark_format=csv 2>/dev/null > "$work/logic.csv" || status=1
awk -F, '
  function us(t, unit) { return unit == "ns" ? t / 1000 : unit == "ms" ? t * 1000 : unit == "s" ? t * 1e6 : t }
  function row(what, t, shown, goal, aim) {
    printf "| %-38s | %-11s | %13s | %13s | %7s | %-10s | %-4s |\n", what, "headless", "-", shown, "-", goal, (t <= aim ? "ok" : "MISS")
  }
  /^"?loadAndEnter"?,/ { t = us($3, $5); row("load and enter a scene of 500 objects", t, sprintf("%9.2f ms", t / 1000), "aim 1 ms", 1000) }
  /^"?busyFrame"?,/ { t = us($3, $5); row("one frame: 100 routines, 50 tweens", t, sprintf("%9.2f us", t), "aim 10 us", 10) }
  /^"?tenMinutes/ { t = us($3, $5); row("ten minutes of virtual time", t, sprintf("%9.2f s ", t / 1e6), "aim 0.5 s", 5e5) }
' "$work/logic.csv"

# The same busy frame in instructions (callgrind), which a loaded machine does not blur: the
# instructions of Engine::step over 2000 frames, per frame, and for ten minutes (36000 frames).
if command -v valgrind >/dev/null; then
  frames=2000
  if valgrind --tool=callgrind --callgrind-out-file="$work/logic.callgrind" \
       --toggle-collect='dalawa::rt::Engine::step(double)' \
       "$build/bench/dalawa_logic_bench" --frames "$frames" >/dev/null 2>&1; then
    awk -v frames="$frames" '/^summary:/ {
      per = $2 / frames
      printf "| %-38s | %-11s | %13s | %10.0f Ir | %7s | %-10s | %-4s |\n", "one busy frame, in instructions", "callgrind", "-", per, "-", "-", "-"
      printf "| %-38s | %-11s | %13s | %9.2f GIr | %7s | %-10s | %-4s |\n", "ten minutes, in instructions", "callgrind", "-", per * 36000 / 1e9, "-", "-", "-"
    }' "$work/logic.callgrind"
  else
    echo "| one busy frame, in instructions        | callgrind   | valgrind failed |"
  fi
fi
exit $status
