#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, under AddressSanitizer and UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs them on a seed corpus made from the demo pack. docs/fuzzing.md says more.
#   bash tools/fuzz.sh --short             each target for 20 s, one after another (CI)
#   bash tools/fuzz.sh --long [SECONDS]    every target for SECONDS (default 600) at once, in parallel
#   bash tools/fuzz.sh --replay TARGET FILE...   runs the files through a target (a crash, a corpus)
# A crash leaves its input in build-fuzz/crashes/ and fails the run.
# DALAWA_FUZZ_BUILD=DIR uses that build folder instead of build-fuzz/, built with the tests by
# `tools/test.sh --clang-sanitize` (build-clang-sanitize/): CI builds the tree once for both.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
case "$mode" in
  --short) seconds=20 ;;
  --long) seconds="${2:-600}" ;;
  --replay) [ $# -ge 3 ] || { echo "usage: bash tools/fuzz.sh --replay TARGET FILE..." >&2; exit 2; } ;;
  *) echo "usage: bash tools/fuzz.sh --short | --long [SECONDS] | --replay TARGET FILE..." >&2; exit 2 ;;
esac
targets=(fuzz_pack fuzz_save fuzz_players fuzz_picture fuzz_text)
build="${DALAWA_FUZZ_BUILD:-build-fuzz}"

DALAWA_WITH_CLANG=1 bash tools/deps.sh
if [ "$build" = build-fuzz ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DDALAWA_FUZZ=ON \
    -DDALAWA_TESTS=OFF -DDALAWA_BENCH=OFF -DDALAWA_WERROR=ON >/dev/null
elif ! grep -q '^DALAWA_FUZZ:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "$build is not a build with the fuzz targets: make it with bash tools/test.sh --clang-sanitize" >&2
  exit 2
fi
cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ "$mode" = --replay ]; then
  target="$2"; shift 2
  exec "$build/fuzz/$target" "$@"
fi

# Seeds: every file of the demo pack as a pack input (its kind in the first byte, as fuzz_pack
# reads it), and the small save and text seeds kept in fuzz/seeds/.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/fuzz_pack" "$seeds/fuzz_save" "$seeds/fuzz_players" "$seeds/fuzz_picture" "$seeds/fuzz_text" \
  "$build/crashes"
seed() {  # KIND-BYTE FILE NAME
  { printf "\\x$1"; cat "$2"; } > "$seeds/fuzz_pack/$3"
}
seed 00 content/demo/build.json build
seed 01 content/demo/settings.json settings
while IFS= read -r f; do seed 02 "$f" "scene-$(basename "$f" .json)"; done < <(find content/demo/scenes -name '*.json' | sort)
while IFS= read -r f; do seed 03 "$f" "resource-$(basename "$f" .json)"; done < <(find content/demo/resources -name '*.json' | sort)
while IFS= read -r f; do seed 04 "$f" "record-$(echo "${f#content/demo/records/}" | tr / -)"; done \
  < <(find content/demo/records -name '*.json' | sort)
cp fuzz/seeds/save/* "$seeds/fuzz_save/"
cp fuzz/seeds/players/* "$seeds/fuzz_players/"
# Picture seeds: the demo pack's own pictures, each behind the byte that names its kind.
while IFS= read -r f; do
  case "$f" in *.jpg | *.jpeg) kind=01 ;; *) kind=00 ;; esac
  { printf "\\x$kind"; head -c 4096 "$f"; } > "$seeds/fuzz_picture/$(echo "${f#content/demo/pictures/}" | tr / -)"
done < <(find content/demo/pictures -type f \( -name '*.png' -o -name '*.jpg' -o -name '*.jpeg' \) | sort | head -50)
cp fuzz/seeds/text/* "$seeds/fuzz_text/"

run() {  # TARGET SECONDS
  local corpus="$build/corpus/$1" rc=0
  mkdir -p "$corpus"
  "$build/fuzz/$1" "$corpus" "$seeds/$1" -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict=fuzz/json.dict -print_final_stats=1 -artifact_prefix="$build/crashes/$1-" >"$build/$1.log" 2>&1 || rc=$?
  echo "$1: $(grep -E '^stat::number_of_executed_units' "$build/$1.log" | awk '{print $2}') runs in $2 s, exit $rc"
  if [ $rc -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|fuzz check failed|Test unit written' "$build/$1.log" | head -20 || true
  fi
  return $rc
}

failed=0
if [ "$mode" = --short ]; then
  for t in "${targets[@]}"; do run "$t" "$seconds" || failed=1; done
else
  pids=()
  for t in "${targets[@]}"; do run "$t" "$seconds" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
fi
exit $failed
