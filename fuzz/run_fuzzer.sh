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
# In memory where there is some: the targets that work on files are many times faster there.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The targets keep their files under $TMPDIR; a finding ends a target before it tidies up.
mkdir "$scratch/corpus" "$scratch/files"
export TMPDIR=$scratch/files

options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts/")
dict=$(dirname "$0")/${name%_fuzzer}.dict
[ -f "$dict" ] && options+=(-dict="$dict")
"$fuzzer" "${options[@]}" "$@" "$scratch/corpus" "$corpus"
