#!/usr/bin/env bash
# Installs what is missing, builds and starts Quorbis.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
source scripts/env.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target quorbis

program=build/src/quorbis
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting Quorbis on a virtual X display (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
fi
exec "$program"
