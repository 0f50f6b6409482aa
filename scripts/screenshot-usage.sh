#!/usr/bin/env bash
# Runs the Windows build under Wine on a virtual display with /? and saves a picture of the usage
# box it shows, then closes it.
#   scripts/screenshot-usage.sh [PNG]   (default docs/usage-message.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=${1:-docs/usage-message.png}

source scripts/screenshot-lib.sh
screenshot_start completar-instalacion

wine build/windows/completar-instalacion.exe '/?' </dev/null >/dev/null 2>&1 &
program=$!
box=$(timeout 30 xdotool search --sync --name '^completar-instalacion$' | head -n 1)
sleep 1  # let it paint
mkdir -p "$(dirname "$picture")"
import -window root -trim +repage "$picture"
xdotool windowfocus --sync "$box" key Return || true  # wine_env_stop ends it otherwise
wait "$program" || true
echo "$picture"
