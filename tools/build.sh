#!/usr/bin/env bash
# Configures and builds dalawa in build/ (or the folder given as BUILD_DIR), passing extra CMake options.
#   BUILD_TARGETS="dalawa"   builds only those targets (default: everything)
#   BUILD_TYPE, BUILD_JOBS   the CMake build type (RelWithDebInfo) and the number of jobs (all cores)
# With ccache installed, compiled objects are kept in ${XDG_CACHE_HOME:-~/.cache}/dalawa/ccache (or
# CCACHE_DIR), outside the clone; under CI=true a fresh clone in another folder hits the same cache.
# Prints one line per step; the full output goes to BUILD_DIR/logs/build.log, and a failure shows
# its first error.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
logs="$build_dir/logs"
mkdir -p "$logs"
log="$logs/build.log"
: >"$log"
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dalawa/ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Paths in the debug information then name the clone that filled the cache: fine for CI, not for a
# developer's debugger.
if [ "${CI:-}" = true ]; then export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"; fi

# Prints the step, and copies its output to the log; on a terminal, the step's line shows its progress.
step() {
  local what="$1" line
  if [ ! -t 1 ]; then
    echo "$what"
    cat >>"$log"
    return
  fi
  printf '%s' "$what"
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      printf '\r%s %s%%' "$what" "${BASH_REMATCH[1]}"
    elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\r%s %s%%' "$what" $((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
    fi
  done
  printf '\r%s\033[K\n' "$what"
}

failed() {
  echo "$1 failed; see $log" >&2
  local first
  first=$(grep -n -m 1 -E 'error:|Error:|CMake Error' "$log" | cut -d: -f1 || true)
  if [ -n "$first" ]; then sed -n "${first},$((first + 20))p" "$log" | sed 's/^/  /' >&2; fi
  exit 1
}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@" 2>&1 |
  step "Configuring ($build_dir/)..." || failed "Configuring"

read -r -a targets <<<"${BUILD_TARGETS:-}"
target_args=()
for t in "${targets[@]}"; do target_args+=(--target "$t"); done
cmake --build "$build_dir" -j "${BUILD_JOBS:-$(nproc)}" "${target_args[@]}" 2>&1 |
  step "Building ${targets[*]:-everything} ($build_dir/)..." || failed "Building"
warnings=$(grep -c 'warning:' "$log" || true)
if [ "$warnings" -gt 0 ]; then echo "  $warnings compiler warnings; see $log"; fi
