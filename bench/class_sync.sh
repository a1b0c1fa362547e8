#!/usr/bin/env bash
# Figures of the class sync: builds the program and the benchmark, starts a throwaway PostgreSQL
# server (tools/pg.sh) and `dalawa sync-server` on 127.0.0.1, and prints rows per second from 30
# devices at once and the time to send a week of one child's play. Cleans up after itself.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TARGETS="dalawa dalawa_class_sync_bench" bash tools/build.sh -DDALAWA_BENCH=ON
build="${BUILD_DIR:-build}"
work=$(mktemp -d /tmp/dalawa-sync-bench.XXXXXX)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  bash tools/pg.sh stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
url=$(bash tools/pg.sh start "$work/pg")
"$build/dalawa" sync-server --database "$url" --listen 127.0.0.1:0 >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 1 100); do
  port=$(sed -n 's/^Listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "${port:-}" ]; then
  echo "the sync service did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
mkdir -p "$work/devices"
"$build/bench/dalawa_class_sync_bench" "$url" "http://127.0.0.1:$port" "$work/devices"
