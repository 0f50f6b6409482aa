#!/usr/bin/env bash
# Builds both targets and runs every test: the POSIX build natively, the Windows build under
# Wine with a virtual display. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset posix >/dev/null
cmake --build --preset posix
ctest --preset posix

cmake --preset windows >/dev/null
cmake --build --preset windows
source scripts/wine-env.sh
wine_env_start
ctest --preset windows
