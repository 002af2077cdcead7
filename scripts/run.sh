#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tirasol on its embedded SQLite database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/src/app/tirasol" "$@"
