#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#   bash tools/test.sh                   the normal build (build/, shared with tools/run.sh)
#   bash tools/test.sh --sanitize        under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)
#   bash tools/test.sh --clang           built with clang (build-clang/)
#   bash tools/test.sh --clang-sanitize  clang under both sanitizers, with the fuzz targets built too
#                                        (build-clang-sanitize/, the build CI runs the fuzz step from)
#   --build-only after any of them       installs and builds, and runs no test
# DALAWA_WERROR=ON makes warnings errors and DALAWA_UNITY=ON compiles in batches (CI sets both).
# Without them the build keeps the options it was configured with, so that this and tools/run.sh
# share build/ and neither rebuilds the other's work.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="" build_only=0
for arg in "$@"; do
  case "$arg" in
    --sanitize|--clang|--clang-sanitize) mode="$arg" ;;
    --build-only) build_only=1 ;;
    *) echo "usage: bash tools/test.sh [--sanitize|--clang|--clang-sanitize] [--build-only]" >&2; exit 2 ;;
  esac
done
case "$mode" in
  --sanitize) export BUILD_DIR=build-sanitize BUILD_TYPE=Debug; opts=(-DDALAWA_SANITIZE=ON -DDALAWA_BENCH=OFF) ;;
  --clang) export DALAWA_WITH_CLANG=1 BUILD_DIR=build-clang; opts=(-DCMAKE_CXX_COMPILER=clang++) ;;
  # Optimised like the fuzz targets were in their own tree, so that the fuzz step runs as many inputs.
  --clang-sanitize) export DALAWA_WITH_CLANG=1 BUILD_DIR=build-clang-sanitize
    opts=(-DCMAKE_CXX_COMPILER=clang++ -DDALAWA_SANITIZE=ON -DDALAWA_FUZZ=ON) ;;
  "") export BUILD_DIR=build; opts=() ;;
esac
if [ -n "${DALAWA_WERROR:-}" ]; then opts+=(-DDALAWA_WERROR="$DALAWA_WERROR"); fi
if [ -n "${DALAWA_UNITY:-}" ]; then opts+=(-DDALAWA_UNITY="$DALAWA_UNITY"); fi
# CI keeps line tables only: backtraces and sanitizer reports still name each file and line, and gcc
# compiles a third faster than with full debug information.
if [ "${CI:-}" = true ]; then opts+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_DEBUG="-g1"); fi
bash tools/deps.sh
bash tools/build.sh "${opts[@]}"
if [ $build_only = 1 ]; then exit 0; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Shows what matters of ctest's output (failures with their output, the summary) and keeps all of it
# in the log; on a terminal, the step's line counts the tests as they end.
log="$BUILD_DIR/logs/test.log"
what="Testing ($BUILD_DIR/)..."
report() {
  local line shown=0 tty=0
  [ -t 1 ] && tty=1
  : >"$log"
  if [ $tty = 1 ]; then printf '%s' "$what"; else echo "$what"; fi
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\ *([0-9]+)/([0-9]+)\ Test\ .*\ Passed\ +[0-9.]+\ sec$ ]]; then
      if [ $tty = 1 ]; then printf '\r%s %s/%s' "$what" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"; fi
      continue
    fi
    if [[ $line =~ ^(Internal\ ctest|Test\ project|\ *Start\ +[0-9]+:) ]] || { [ $shown = 0 ] && [ -z "$line" ]; }; then
      continue
    fi
    if [ $tty = 1 ] && [ $shown = 0 ]; then printf '\r%s\033[K\n' "$what"; fi
    shown=1
    printf '%s\n' "$line"
  done
  if [ $tty = 1 ] && [ $shown = 0 ]; then printf '\r%s\033[K\n' "$what"; fi
}
if ! ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" 2>&1 | report; then
  echo "Tests failed; ctest's whole output is in $log" >&2
  exit 1
fi
