#!/usr/bin/env bash
# Shows the status window of the Windows build under Wine on a virtual display, with a sample
# status text, and saves a picture of it.
#   scripts/screenshot-status-window.sh [PNG [TEXT]]   (default docs/status-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=${1:-docs/status-window.png}
text=${2:-Iniciando Servicios de SQL SERVER}

source scripts/screenshot-lib.sh
screenshot_start status_window_show

place=$WINE_WORK/status-window-place
rm -f "$place"
wine build/windows/tests/status_window_show.exe "$text" </dev/null >"$place" 2>/dev/null &
shower=$!
for _ in $(seq 100); do
  [ -s "$place" ] && break
  sleep 0.1
done
read -r left top right bottom < <(tr -d "\r" <"$place")  # the .exe ends lines with CR LF
sleep 1  # let it paint
mkdir -p "$(dirname "$picture")"
import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$picture"
wait "$shower"
echo "$picture: $((right - left))x$((bottom - top)) pixels at $left,$top"
