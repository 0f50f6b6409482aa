#!/usr/bin/env bash
# run_fuzzer.sh FUZZER CORPUS SECONDS [LIBFUZZER-OPTION...]
# Runs every input of the committed corpus, then fuzzes on for SECONDS. New inputs go to a
# scratch folder, so the committed corpus only changes by hand; a finding is kept in
# $FUZZ_ARTIFACTS (default: a folder beside the fuzzer) and fails the run.
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3
shift 3
name=$(basename "$fuzzer")
artifacts=${FUZZ_ARTIFACTS:-$(dirname "$fuzzer")/artifacts}/$name
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts/")
dict=$(dirname "$0")/${name%_fuzzer}.dict
[ -f "$dict" ] && options+=(-dict="$dict")
exec "$fuzzer" "${options[@]}" "$@" "$scratch" "$corpus"
