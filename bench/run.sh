#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them on a virtual X display of their own.
#   bench/run.sh                    all of them
#   bench/run.sh startup|keyword|search|typed|heavy|idle|marks
#   PAIRS=9 bench/run.sh search     more pairs (default 7; start-up: RUNS, default 21;
#                                   heavy pages: HEAVY_PAIRS, default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
source scripts/env.sh
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY no_proxy NO_PROXY
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# Browsing data and caches (Qt's and Mesa's shaders) of the benchmarks' own,
# kept from run to run as a person's are; settings are each run's own.
export BENCH_HOME=$PWD/build-bench/bench-home
export XDG_DATA_HOME=$BENCH_HOME/XDG_DATA_HOME XDG_CACHE_HOME=$BENCH_HOME/XDG_CACHE_HOME
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc)" --target quorbis quorbis_browser bench_compare bench_startup \
    bench_minimal_window bench_minimal_label bench_keyword bench_search bench_search_minimal bench_agreement >/dev/null
b=build-bench/bench
what=${1:-all}
pairs=${PAIRS:-7}
log=build-bench/bench-stderr.log # what the programs say; a failed run's reason is here
: >"$log"
runs=${RUNS:-21}

# One X server for every run; it picks a free display itself.
if [ "$what" != keyword ]; then
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -f "$display_file"' EXIT
    for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$display_file")"
fi

if [ "$what" = all ] || [ "$what" = keyword ]; then
    "$b/bench_keyword"
fi
if [ "$what" = all ] || [ "$what" = startup ]; then
    echo "== start-up, $runs runs each, in turn; ratios to the empty window"
    "$b/bench_startup" "$runs" build-bench/src/quorbis "$b/bench_minimal_label" "$b/bench_minimal_window"
fi
if [ "$what" = all ] || [ "$what" = search ]; then
    for mode in cold warm; do
        echo "== search, $mode: A = Quorbis, B = 32 bare views"
        "$b/bench_compare" "$pairs" "build-bench/src/bench_search $mode" "$b/bench_search_minimal $mode" 2>>"$log"
    done
fi
if [ "$what" = all ] || [ "$what" = typed ]; then
    echo "== the browser prepared at rest, step by step (3 runs)"
    for _ in 1 2 3; do build-bench/src/bench_search steps 2>>"$log" | tail -1; done
    echo "== first search typed at 100 ms a key: A = typed (prepared while typing), B = warm (prepared before)"
    "$b/bench_compare" "$pairs" "build-bench/src/bench_search typed" "build-bench/src/bench_search warm" 2>>"$log"
fi
if [ "$what" = all ] || [ "$what" = heavy ]; then
    for engines in 8 16 32; do
        echo "== heavy pages, $engines engines, cold: A = Quorbis, B = bare views"
        BENCH_PAGES=heavy BENCH_ENGINES=$engines "$b/bench_compare" "${HEAVY_PAIRS:-3}" \
            "build-bench/src/bench_search cold" "$b/bench_search_minimal cold" 2>>"$log"
    done
fi
if [ "$what" = all ] || [ "$what" = idle ]; then
    echo "== Quorbis at rest: A = browser prepared after the window was shown, B = not"
    "$b/bench_compare" "$pairs" "build-bench/src/bench_search idle-prepared" "build-bench/src/bench_search idle" 2>>"$log"
fi
if [ "$what" = all ] || [ "$what" = marks ]; then
    echo "== where the engines agree, the core's part: 32 pages arriving one after another (best of several rounds)"
    "$b/bench_agreement"
    echo "== badges of 32 windows, 10 results each, after the last page loaded: A = badges on, B = off"
    "$b/bench_compare" "$pairs" "build-bench/src/bench_search marks" "build-bench/src/bench_search marks-off" 2>>"$log"
fi
