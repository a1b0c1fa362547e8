#!/usr/bin/env bash
# Writes cmake/startup-order.txt: the functions of the program that run from its start to its first
# screen, held still for a few seconds, which the build places together (cmake/CodeOrder.cmake).
# Re-run it after changes to what the start does, and commit the file; names it lacks or no longer
# matches only cost memory, never the build.
#
# Runs each given build's program once under valgrind (callgrind) in a private Xvfb, with the demo
# pack, a fresh data folder and no sound device, until STILL seconds (5 by default) after its first
# frame, and keeps the names of the program's own functions that ran. With several builds (say the
# default one and bench/run.sh's Release build, whose inlining differs), the file lists the names
# of all of them.
# Usage: tools/code-order.sh [BUILD_DIR...]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/cmake/startup-order.txt"
still=${STILL:-5}
[ $# -gt 0 ] || set -- "$root/build"

for tool in valgrind callgrind_control Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "code-order.sh: $tool is not installed (apt-get install valgrind xvfb python3)" >&2; exit 2; }
done
for build in "$@"; do
  [ -x "$build/dalawa" ] || { echo "code-order.sh: no program in $build (build it first: bash tools/build.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
xpid="" vpid=""
cleanup() {
  if [ -n "$vpid" ]; then kill "$vpid" 2>/dev/null || true; wait "$vpid" 2>/dev/null || true; fi
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tools/private-x.sh
source "$root/tools/private-x.sh"
start_private_x "$work" code-order.sh
export SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0

# Prints the program's own functions that ran, by their symbol names, from a callgrind file.
functions_of() {  # CALLGRIND_FILE PROGRAM
  python3 - "$1" "$2" <<'PY'
import re, sys
path, program = sys.argv[1], sys.argv[2]
names = {"ob": {}, "fn": {}}
def named(kind, text):
    # "(12) name" the first time a name is used, "(12)" after.
    m = re.match(r"\((\d+)\)(?: (.*))?$", text)
    if not m:
        return text
    if m.group(2) is not None:
        names[kind][m.group(1)] = m.group(2)
    return names[kind].get(m.group(1))
ran, ob = set(), None
for line in open(path, errors="replace"):
    line = line.rstrip("\n")
    key, _, value = line.partition("=")
    if key in ("ob", "cob"):
        o = named("ob", value)
        if key == "ob":
            ob = o
    elif key in ("fn", "cfn"):
        f = named("fn", value)
        if key == "fn" and ob == program and f:
            ran.add(re.sub(r"'\d+$", "", f))  # callgrind marks recursion levels with 'N
# Addresses without a symbol and valgrind's own entries are no names a linker knows.
for f in sorted(ran):
    if not f.startswith("0x") and not f.startswith("("):
        print(f)
PY
}

: >"$work/names"
for build in "$@"; do
  program=$(realpath "$build/dalawa")
  mkfifo "$work/frame"
  exec 5<>"$work/frame"
  echo "code-order.sh: running $program to its first screen under valgrind..."
  DALAWA_FIRST_FRAME_FD=6 valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/callgrind.out" \
    "$program" --content "$root/content/demo" --data-dir "$(mktemp -d -p "$work")" \
    6>"$work/frame" >"$work/program.log" 2>&1 &
  vpid=$!
  if ! read -r -t 300 _ <&5; then
    tail -n 20 "$work/program.log" >&2
    echo "code-order.sh: the program drew no frame within 300 s" >&2
    exit 1
  fi
  sleep "$still"
  # A dump now, while the screen is still: what the program does when it quits does not count.
  callgrind_control --dump "$vpid" >/dev/null 2>&1
  for _ in $(seq 100); do [ -s "$work/callgrind.out.1" ] && break; sleep 0.1; done
  kill "$vpid" 2>/dev/null || true
  wait "$vpid" 2>/dev/null || true
  vpid=""
  exec 5<&-
  [ -s "$work/callgrind.out.1" ] || { echo "code-order.sh: callgrind wrote no profile" >&2; exit 1; }
  functions_of "$work/callgrind.out.1" "$program" >>"$work/names"
  rm -f "$work/frame" "$work"/callgrind.out*
done

{
  echo "# The functions the program runs up to its first screen, placed together by the linker"
  echo "# (cmake/CodeOrder.cmake). Written by tools/code-order.sh; re-run it rather than editing."
  LC_ALL=C sort -u "$work/names"
} >"$out"
echo "code-order.sh: $(($(wc -l <"$out") - 2)) functions in ${out#"$root"/}"
