#!/usr/bin/env bash
# The one install step of run.sh, test.sh and package.sh. Quick when
# everything is present.
#   install-deps.sh          what building and running Quorbis needs
#   install-deps.sh test     and what the tests need
#   install-deps.sh package  and what building and checking the Debian package needs
set -euo pipefail

packages=(
    # the build (qt6-base-dev brings moc, uic and the OpenGL headers Qt's own need)
    cmake ninja-build g++ qt6-base-dev qt6-webengine-dev libx11-dev
    # Qt's Japanese button captions and a font for Japanese text
    qt6-translations-l10n fonts-noto-cjk
    # run.sh's virtual display where there is none
    xvfb xauth
)
case "${1:-}" in
test)
    packages+=(
        # libFuzzer and the sanitizers' runtime
        clang libclang-rt-14-dev
        # the session manager's path into Qt, for the session-end test
        qt6-base-private-dev
        # the conversion tests' oracle
        nkf
        # a desktop for the end-to-end tests: window manager, tray host, input, X queries
        openbox trayer xdotool x11-utils
        # a Wayland desktop with XWayland
        weston xwayland qt6-wayland
        # a screen reader's view: the at-spi bus and registry, walked from Python
        dbus-daemon at-spi2-core python3-pyatspi
    )
    ;;
package)
    # dpkg-shlibdeps (CPack asks file(1) which files are libraries), and the checks
    packages+=(dpkg-dev file lintian appstream)
    ;;
"") ;;
*)
    echo "usage: $0 [test|package]" >&2
    exit 2
    ;;
esac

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
