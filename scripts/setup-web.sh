#!/bin/sh
# Installs the Debian packages the browser build needs, only when some are
# missing: "build" for make web, "test" also for make test-web.
set -e
PACKAGES="emscripten node-acorn python3"
if [ "$1" = "test" ]; then
    PACKAGES="$PACKAGES chromium chromium-driver python3-selenium"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
$SUDO apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y $missing
