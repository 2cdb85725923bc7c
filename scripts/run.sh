#!/usr/bin/env bash
# Installs what is missing, builds what running needs (the server and the reference station) and
# starts the server. Without --dir a scratch shop folder is made (a demo room with four stations)
# and removed when the server ends; with no display the server runs headless.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

log="$(mktemp /tmp/cronoleta-build.XXXXXX)"
shop=""
cleanup() {
  rm -f "$log"
  if [ -n "$shop" ]; then rm -rf "$shop"; fi
}
trap cleanup EXIT

echo "Building the server and the reference station into $root/build (the first build takes a few minutes)..."
cd "$root"
if ! { [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; } >"$log" 2>&1 ||
   ! cmake --build build -j "$(nproc)" --target cronoleta cronoleta-station >>"$log" 2>&1; then
  tail -n 40 "$log"
  echo "The build failed (the last lines are above)." >&2
  exit 1
fi

args=("$@")
if [[ " ${args[*]-} " != *" --dir "* ]]; then
  shop="$(mktemp -d /tmp/cronoleta-shop.XXXXXX)"
  args+=(--dir "$shop")
  "$root/build/cronoleta" --headless --dir "$shop" stations DEMO 127.0.0.10 4 >/dev/null 2>&1
  echo "Scratch shop folder $shop (a demo room with four stations; removed when the server ends)."
fi
if [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ] && [[ " ${args[*]} " != *" --headless "* ]]; then
  args+=(--headless)
fi
echo "The server runs until you close its window or press Ctrl+C."

# The server stops in order on SIGINT or SIGTERM; this script waits for it, then cleans up.
"$root/build/cronoleta" "${args[@]}" &
server=$!
trap 'kill -TERM "$server" 2>/dev/null || true' INT TERM
status=0
while kill -0 "$server" 2>/dev/null; do
  if wait "$server"; then status=0; else status=$?; fi
done
exit "$status"
