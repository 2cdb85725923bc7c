#!/usr/bin/env bash
# Installs what is missing, builds, and starts the server. Without --dir a scratch shop folder
# is made (a demo room with four stations); with no display the server runs headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

args=("$@")
if [[ " ${args[*]-} " != *" --dir "* ]]; then
  shop="$(mktemp -d /tmp/cronoleta-shop.XXXXXX)"
  args+=(--dir "$shop")
  "$root/build/cronoleta" --headless --dir "$shop" stations DEMO 127.0.0.10 4 >/dev/null 2>&1
fi
if [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ] && [[ " ${args[*]} " != *" --headless "* ]]; then
  args+=(--headless)
fi
exec "$root/build/cronoleta" "${args[@]}"
