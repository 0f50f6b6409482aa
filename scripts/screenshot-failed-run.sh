#!/usr/bin/env bash
# Runs the Windows build's end-to-end test under Wine on a virtual display and saves a picture of
# the message at the end of a failed run (a login refused in one script's log), with that run's
# record beside it (same name, .log).
#   scripts/screenshot-failed-run.sh [PNG]   (default docs/failed-run-message.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=$(realpath -m "${1:-docs/failed-run-message.png}")

cmake --preset windows >/dev/null
cmake --build --preset windows --target completar-instalacion stand_in_sqlcmd dialog_presser
source scripts/wine-env.sh
wine_env_start
mkdir -p "$(dirname "$picture")"
build=$PWD/build/windows
FAILED_RUN_PICTURE=$picture bash tests/e2e/provisioning_wine.sh "$build/completar-instalacion.exe" \
  "$build/stand_in_sqlcmd/SQLcmd.EXE" "$build/tests/dialog_presser.exe"
echo "$picture"
