#!/usr/bin/env bash
# Installs, from Debian's package registry, everything the build, the server and the tests need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev
  qt6-httpserver-dev qt6-websockets-dev chromium
  libcurl4-openssl-dev python3-aiosmtpd openssl
  libsqlite3-dev sqlite3 libsodium-dev libcups2-dev libxlsxwriter-dev libzint-dev
  cups-daemon cups-client zbar-tools
  libgtest-dev poppler-utils
  fonts-dejavu-core xvfb
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
