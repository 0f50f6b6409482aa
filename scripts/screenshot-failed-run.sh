#!/usr/bin/env bash
# Runs the Windows build's end-to-end test under Wine on a virtual display and saves a picture of
# the status window of a failed run (a login refused in one script's log) during its last pause,
# with that run's record beside it (same name, .log).
#   scripts/screenshot-failed-run.sh [PNG]   (default docs/failed-run-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=$(realpath -m "${1:-docs/failed-run-window.png}")

source scripts/screenshot-lib.sh
screenshot_start "${provisioning_test_targets[@]}"
mkdir -p "$(dirname "$picture")"
FAILED_RUN_PICTURE=$picture run_provisioning_test
echo "$picture"
