#!/usr/bin/env bash
# run-fuzz.sh FUZZER SECONDS FINDINGS CORPUS...: fuzz for a bounded time, seeded
# by the committed corpus folders (test fixtures among them), writing new inputs
# to a scratch folder only: libFuzzer writes to the first folder it is given. An
# input that crashes or trips a sanitizer is kept in FINDINGS; replay it with
# `FUZZER FINDINGS/crash-…`.
set -euo pipefail
fuzzer=$1 seconds=$2 findings=$3
shift 3
for corpus in "$@"; do
    [ -d "$corpus" ] || { echo "run-fuzz.sh: no corpus folder $corpus" >&2; exit 2; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"
cd "$scratch"
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$scratch" "$@"
