#!/usr/bin/env bash
# run-fuzz.sh FUZZER CORPUS SECONDS: fuzz for a bounded time, seeded by the
# committed corpus, writing new inputs to a scratch folder only.
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 "$scratch" "$corpus"
