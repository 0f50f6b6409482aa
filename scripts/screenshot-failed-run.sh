#!/usr/bin/env bash
# Runs the Windows build's end-to-end test under Wine on a virtual display and saves a picture of
# the status window of a failed run (a login refused in one script's log) during its last pause,
# with that run's record beside it (same name, .log).
#   scripts/screenshot-failed-run.sh [PNG]   (default docs/failed-run-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=$(realpath -m "${1:-docs/failed-run-window.png}")

cmake --preset windows >/dev/null
cmake --build --preset windows --target completar-instalacion stand_in_sqlcmd dialog_presser \
  stand_in_net
source scripts/wine-env.sh
wine_env_start
# The string table's font, Times New Roman, is played by Liberation Serif here.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' \
  /f </dev/null >/dev/null 2>&1
mkdir -p "$(dirname "$picture")"
build=$PWD/build/windows
FAILED_RUN_PICTURE=$picture bash tests/e2e/provisioning_wine.sh "$build/completar-instalacion.exe" \
  "$build/stand_in_sqlcmd/SQLcmd.EXE" "$build/tests/dialog_presser.exe" "$build/stand_in_net/stand_in_net.exe"
echo "$picture"
