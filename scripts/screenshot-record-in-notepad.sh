#!/usr/bin/env bash
# Runs the Windows build's end-to-end test on the Spanish workstation under Wine, keeps the run
# record of a failed run (a Spanish server message: Línea, sesión) and saves a picture of it open
# in the prefix's Notepad: the byte-order mark makes Notepad read its accents right.
#   scripts/screenshot-record-in-notepad.sh [PNG]   (default docs/record-in-notepad.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=$(realpath -m "${1:-docs/record-in-notepad.png}")

source scripts/screenshot-lib.sh
screenshot_start "${provisioning_test_targets[@]}"
RECORD_COPY=$WINE_SPANISH_PREFIX/drive_c/completar-instalacion.log run_provisioning_test --spanish

bash tests/wine/on_spanish_workstation.sh wine notepad 'C:\completar-instalacion.log' \
  </dev/null >/dev/null 2>&1 &
notepad=$!
window=$(timeout 30 xdotool search --sync --name 'completar-instalacion' | head -n 1)
xdotool windowsize "$window" 730 400 || true
sleep 2  # let it paint
mkdir -p "$(dirname "$picture")"
import -window "$window" -crop 730x400+0+0 +repage "$picture"
kill "$notepad" 2>/dev/null || true
echo "$picture"
