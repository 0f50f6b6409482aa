#!/usr/bin/env bash
# Runs the Windows build under Wine on a virtual display with a Ruta: folder that does not exist
# and saves a picture of the start-up error message it shows, then answers it with Abort.
#   scripts/screenshot-missing-folder.sh [PNG]   (default docs/missing-folder-message.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=${1:-docs/missing-folder-message.png}

source scripts/screenshot-lib.sh
screenshot_start completar-instalacion

wine build/windows/completar-instalacion.exe 'Ruta:C:\No Existe' </dev/null >/dev/null 2>&1 &
program=$!
box=$(timeout 30 xdotool search --sync --name '^completar-instalacion$' | head -n 1)
sleep 1  # let it paint
mkdir -p "$(dirname "$picture")"
import -window root -trim +repage "$picture"
xdotool windowfocus --sync "$box" key a || true  # Abort; wine_env_stop ends it otherwise
wait "$program" || true
echo "$picture"
