#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite on SQLite and
# then on a PostgreSQL 15 server started for the run in a temporary folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

echo "== tests on SQLite"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")

[ "${TIRASOL_SKIP_POSTGRES:-}" = "1" ] && exit 0
echo "== tests on PostgreSQL"
source "$root/scripts/pg-temp.sh"
pg_temp_start
trap pg_temp_stop EXIT
(cd "$build" && TIRASOL_TEST_DB=postgresql QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
