#!/usr/bin/env bash
# Builds the POSIX program and runs its main job on a demo installation under .work/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset posix >/dev/null
cmake --build --preset posix --target completar-instalacion

demo=$PWD/.work/demo
rm -rf "$demo"
mkdir -p "$demo"
cp build/posix/completar-instalacion build/posix/completar-instalacion.ini "$demo/"

echo "== completar-instalacion, run in $demo"
status=0
"$demo/completar-instalacion" || status=$?
echo "== exit status: $status"
