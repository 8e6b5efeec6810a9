#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them on a virtual X display.
#   bench/run.sh             all of them
#   bench/run.sh startup|keyword|search
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
source scripts/env.sh
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc)" --target quorbis quorbis_browser bench_startup bench_minimal_window bench_minimal_label \
    bench_keyword bench_search bench_search_minimal >/dev/null
b=build-bench/bench
what=${1:-all}
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

if [ "$what" = all ] || [ "$what" = keyword ]; then
    "$b/bench_keyword"
fi
if [ "$what" = all ] || [ "$what" = startup ]; then
    xvfb "$b/bench_startup" "$b/bench_minimal_window" 21
    xvfb "$b/bench_startup" "$b/bench_minimal_label" 21
    xvfb "$b/bench_startup" build-bench/src/quorbis 21
fi
if [ "$what" = all ] || [ "$what" = search ]; then
    for run in 1 2 3; do
        xvfb "$b/bench_search" 2>/dev/null
        xvfb "$b/bench_search_minimal" 2>/dev/null
    done
fi
