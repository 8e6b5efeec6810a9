# Sourced by run.sh and test.sh: the environment Chromium needs here.
# Chromium runs as root only without its sandbox.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
