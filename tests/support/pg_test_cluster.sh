#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests, on a loopback port.
#
#   pg_test_cluster.sh start STATE_FILE PORT   initdb in a new temporary folder, start the server
#   pg_test_cluster.sh stop  STATE_FILE        stop it and remove the folder
#   pg_test_cluster.sh pause STATE_FILE        stop the server at once, keeping its data
#   pg_test_cluster.sh resume STATE_FILE PORT  start the paused server again
#
# STATE_FILE remembers the folder so that "stop" (and the next "start", after
# a run that was killed) finds the server. initdb refuses to run as root: as
# root, the server runs as the user postgres in a folder that user owns.
# Trust authentication on 127.0.0.1 only; fsync off (the data is thrown away).
set -euo pipefail

action=${1:?start or stop}
state=${2:?state file}

bindir=/usr/lib/postgresql/15/bin
[ -x "$bindir/initdb" ] || bindir=$(pg_config --bindir)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop() {
  [ -f "$state" ] || return 0
  local dir
  dir=$(cat "$state")
  if [ -n "$dir" ] && [ -d "$dir/data" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [ -n "$dir" ] && [ -d "$dir" ] && rm -rf "$dir"
  rm -f "$state"
}

serve() { # dir port
  as_owner "$bindir/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 60 \
    -o "-p $2 -k $1 -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=60" \
    start >/dev/null
}

case "$action" in
start)
  port=${3:?port}
  stop   # what a killed run left behind
  dir=$(mktemp -d /tmp/plant-pg-test.XXXXXX)
  echo "$dir" > "$state"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_owner "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  if ! serve "$dir" "$port"; then
    cat "$dir/server.log" >&2
    stop
    exit 1
  fi
  echo "PostgreSQL test cluster on 127.0.0.1:$port in $dir"
  ;;
pause)
  dir=$(cat "$state")
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
  ;;
resume)
  port=${3:?port}
  dir=$(cat "$state")
  serve "$dir" "$port" || { cat "$dir/server.log" >&2; exit 1; }
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop|pause|resume STATE_FILE [PORT]" >&2
  exit 2
  ;;
esac
