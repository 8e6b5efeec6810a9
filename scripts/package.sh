#!/usr/bin/env bash
# Builds the Debian package into build-package/ and checks it with lintian
# and its AppStream metadata with appstreamcli: an error fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh package
# Debian's own compiler and linker flags, hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS
rm -rf build-package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package -j "$(nproc)" --target quorbis quorbis_browser quorbis_net Quorbis quorbis_documents
(cd build-package && cpack -G DEB)
lintian --fail-on error build-package/*.deb
# The metadata as the package installs it; screenshots are not fetched. appstreamcli fails on warnings too.
dpkg-deb -x build-package/*.deb build-package/package-root
appstreamcli validate --no-net build-package/package-root/usr/share/metainfo/*.metainfo.xml
ls build-package/*.deb
