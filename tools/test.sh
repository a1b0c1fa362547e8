#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#   bash tools/test.sh              the normal build (build/)
#   bash tools/test.sh --sanitize   under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)
#   bash tools/test.sh --clang      built with clang (build-clang/)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
case "$mode" in
  --sanitize) export BUILD_DIR=build-sanitize BUILD_TYPE=Debug; opts=(-DDALAWA_SANITIZE=ON -DDALAWA_BENCH=OFF) ;;
  --clang) export DALAWA_WITH_CLANG=1 BUILD_DIR=build-clang; opts=(-DCMAKE_CXX_COMPILER=clang++) ;;
  "") export BUILD_DIR=build; opts=() ;;
  *) echo "usage: bash tools/test.sh [--sanitize|--clang]" >&2; exit 2 ;;
esac
bash tools/deps.sh
bash tools/build.sh -DDALAWA_WERROR=ON "${opts[@]}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
