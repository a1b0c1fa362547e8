#!/usr/bin/env bash
# A throwaway PostgreSQL server for the class sync tests and benchmarks, in a folder of its own,
# listening on 127.0.0.1 only, with one superuser "dalawa" trusted from this computer.
#   bash tools/pg.sh start DIR [PORT]   creates (first time) and starts it (on a free port); prints its URL
#   bash tools/pg.sh restart DIR        restarts it (the tests use this for "the database restarted")
#   bash tools/pg.sh stop DIR           stops it
# Then: DALAWA_PG_URL=$(bash tools/pg.sh start /tmp/dalawa-pg) DALAWA_PG_DIR=/tmp/dalawa-pg bash tools/test.sh
# PostgreSQL refuses to run as root, so as root the server runs as the user "nobody".
set -euo pipefail
cmd="${1:-}"
dir="${2:-}"
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: bash tools/pg.sh start|restart|stop DIR [PORT]" >&2
  exit 2
fi
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "PostgreSQL's server is not installed (bash tools/deps.sh installs it)" >&2
  exit 1
fi
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u nobody --); fi
data="$dir/data"
log="$dir/server.log"

case "$cmd" in
  start)
    port="${3:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}"
    mkdir -p "$dir"
    if [ ${#as[@]} -gt 0 ]; then chown nobody "$dir"; fi
    if [ ! -f "$data/PG_VERSION" ]; then
      "${as[@]}" "$bin/initdb" -D "$data" -U dalawa --auth=trust --no-instructions -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        { echo "initdb failed; see $dir/initdb.log" >&2; exit 1; }
      {
        echo "listen_addresses = '127.0.0.1'"
        echo "port = $port"
        echo "unix_socket_directories = '$dir'"
        echo "max_connections = 200"
        echo "fsync = on"
      } >>"$data/postgresql.conf"
    fi
    if ! "${as[@]}" "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      "${as[@]}" "$bin/pg_ctl" -D "$data" -l "$log" -w -t 60 start >/dev/null ||
        { echo "the server did not start; see $log" >&2; exit 1; }
    fi
    port=$(sed -n 's/^port = \([0-9]*\)$/\1/p' "$data/postgresql.conf" | tail -n 1)
    echo "postgresql://dalawa@127.0.0.1:$port/postgres"
    ;;
  restart)
    "${as[@]}" "$bin/pg_ctl" -D "$data" -l "$log" -w -t 60 -m fast restart >/dev/null
    ;;
  stop)
    "${as[@]}" "$bin/pg_ctl" -D "$data" -w -t 60 -m fast stop >/dev/null
    ;;
  *)
    echo "usage: bash tools/pg.sh start|restart|stop DIR [PORT]" >&2
    exit 2
    ;;
esac
