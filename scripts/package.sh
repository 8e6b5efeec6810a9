#!/usr/bin/env bash
# Builds the Debian package into build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package -j "$(nproc)" --target quorbis quorbis_browser Quorbis
(cd build-package && cpack -G DEB)
ls build-package/*.deb
