#!/usr/bin/env bash
# Times CI as a CI machine runs it: clones the current commit afresh, runs
#   CI=true taskset -c 0,1 bash .ci/run
# there, and prints the time of each step, the total and the compiler cache's hits.
#   bash tools/ci-time.sh           warm: the compiler cache of earlier runs is kept
#   bash tools/ci-time.sh --cold    the compiler cache is emptied first
#   CI_CORES=0-3 bash tools/ci-time.sh   other cores to pin the run to (default 0,1)
# The clone is always in the same folder (${TMPDIR:-/tmp}/dalawa-ci-time/dalawa), as on a CI machine,
# so that the cache's objects match from one run to the next. The cache is this script's own
# (${XDG_CACHE_HOME:-~/.cache}/dalawa/ci-ccache): a developer's cache neither helps nor is emptied.
# Changes that are not committed are not timed. The whole output is kept in dalawa-ci-time/ci.log.
set -euo pipefail
cd "$(dirname "$0")/.."
cold=0
case "${1:-}" in
  --cold) cold=1 ;;
  "") ;;
  *) echo "usage: bash tools/ci-time.sh [--cold]" >&2; exit 2 ;;
esac
cores="${CI_CORES:-0,1}"
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "Note: uncommitted changes are not part of the timed run (commit $commit)" >&2
fi
root="${TMPDIR:-/tmp}/dalawa-ci-time"
clone="$root/dalawa"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/dalawa/ci-ccache"
mkdir -p "$root" "$cache"
rm -rf "$clone"
git clone --quiet --no-local --no-checkout "$PWD" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
if [ $cold = 1 ]; then CCACHE_DIR="$cache" ccache --clear >/dev/null 2>&1 || rm -rf "${cache:?}"/*; fi
CCACHE_DIR="$cache" ccache --zero-stats >/dev/null 2>&1 || true

echo "Timing CI of $(git log -1 --format='%h %s' "$commit" | cut -c1-80)"
echo "  in $clone, pinned to cores $cores, $([ $cold = 1 ] && echo cold || echo warm) cache $cache"
echo "  load on the machine now: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc --all) cores)"
log="$root/ci.log"
start=$SECONDS rc=0
# A fresh machine's environment: no launcher, cache or job count chosen by the caller's shell.
(cd "$clone" && env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER -u CCACHE_BASEDIR \
  -u CCACHE_NOHASHDIR -u CCACHE_MAXSIZE -u BUILD_JOBS -u BUILD_DIR -u BUILD_TARGETS -u DALAWA_WERROR \
  CCACHE_DIR="$cache" CI=true taskset -c "$cores" bash .ci/run) >"$log" 2>&1 || rc=$?
sed -n '/^==> CI steps/,$p' "$log"
total=$((SECONDS - start))
printf 'Whole run: %dm %02ds, %s (log: %s)\n' $((total / 60)) $((total % 60)) \
  "$([ $rc -eq 0 ] && echo passed || echo "FAILED, exit $rc")" "$log"
CCACHE_DIR="$cache" ccache --show-stats 2>/dev/null | grep -E -i '^ *(hits|misses|cacheable calls|Hits:|Misses:)' | sed 's/^/  ccache /' || true
exit $rc
