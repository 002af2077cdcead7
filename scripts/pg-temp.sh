# Starts and stops a throw-away PostgreSQL server on a loopback port.
# Source it, then call pg_temp_start; it exports PGHOST, PGPORT and PGUSER.
pg_bin() {
  local d
  for d in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && { echo "$d"; return; }
  done
  echo "no PostgreSQL server binaries found" >&2
  return 1
}

pg_temp_start() {
  local bin
  bin="$(pg_bin)"
  PG_TEMP_DIR="$(mktemp -d /tmp/tirasol-pg.XXXXXX)"
  export PGPORT="${PGPORT_TEST:-$(( 20000 + RANDOM % 20000 ))}"
  export PGHOST=127.0.0.1
  export PGUSER=tirasol
  local runas=()
  if [ "$(id -u)" -eq 0 ]; then
    # The server refuses to run as root.
    id postgres > /dev/null 2>&1 || useradd --system --no-create-home postgres
    chown postgres "$PG_TEMP_DIR"
    runas=(runuser -u postgres --)
  fi
  "${runas[@]}" "$bin/initdb" -D "$PG_TEMP_DIR/data" -U "$PGUSER" --auth=trust --locale=C.UTF-8 -E UTF8 > "$PG_TEMP_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEMP_DIR/initdb.log"; return 1; }
  "${runas[@]}" "$bin/pg_ctl" -D "$PG_TEMP_DIR/data" -l "$PG_TEMP_DIR/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $PGPORT -k $PG_TEMP_DIR -c fsync=off -c max_connections=200" start > /dev/null \
    || { cat "$PG_TEMP_DIR/server.log"; return 1; }
  PG_TEMP_RUNAS="${runas[*]}"
  PG_TEMP_BIN="$bin"
}

pg_temp_stop() {
  [ -n "${PG_TEMP_DIR:-}" ] || return 0
  $PG_TEMP_RUNAS "$PG_TEMP_BIN/pg_ctl" -D "$PG_TEMP_DIR/data" -m fast stop > /dev/null 2>&1 || true
  rm -rf "$PG_TEMP_DIR"
  PG_TEMP_DIR=""
}
