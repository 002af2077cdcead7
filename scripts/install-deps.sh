#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need (ledger: the posting
# bench's yardstick; libsqlite3-dev: a test that waits on SQLite's own busy handler;
# x11-utils: xprop, which reads what a window asked of the window manager).
set -euo pipefail
packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev
          libgl-dev libsodium-dev libicu-dev libxcb-xkb-dev postgresql xvfb xauth xdotool x11-utils fonts-dejavu-core
          fonts-dejavu-extra fonts-liberation2 poppler-utils ledger)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
