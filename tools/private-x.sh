# Sourced by the scripts that run the window under a private X server (bench/run.sh,
# tools/code-order.sh): start_private_x WORK_DIR NAME starts Xvfb on a free display, sets xpid and
# exports DISPLAY; the caller's cleanup kills $xpid.
start_private_x() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
  xpid=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || { echo "$2: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$1/display")"
}
