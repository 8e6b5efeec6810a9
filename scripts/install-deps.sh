#!/usr/bin/env bash
# The one install step of run.sh and test.sh: every Debian package that the
# build, the program and the tests need. Quick when all are present.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev libx11-dev
    fonts-noto-cjk
    xvfb xauth xdotool x11-utils openbox trayer nkf
)

missing=()
while read -r name status; do
    [ "$status" = "installed" ] || missing+=("$name")
done < <(for p in "${packages[@]}"; do
    printf '%s %s\n' "$p" "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || echo absent)"
done)

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
