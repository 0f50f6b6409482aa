#!/usr/bin/env bash
# Builds both targets and runs every test: the POSIX build natively and again with the address
# and undefined-behaviour sanitizers, a short run of every fuzz target over its corpus, and the
# Windows build under Wine with a virtual display. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset posix >/dev/null
cmake --build --preset posix
# Benchmarks are run by hand, but built here so that they keep up with the code.
cmake --build --preset posix --target benchmarks
ctest --preset posix

for preset in asan fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

cmake --preset windows >/dev/null
cmake --build --preset windows
source scripts/wine-env.sh
wine_env_start
ctest --preset windows
