#!/bin/sh
# Installs the Debian packages that building and checking the package needs,
# only when some are missing. With --test, also what the package's test needs
# to play the installed game (an X server, xdotool, ImageMagick).
set -e
PACKAGES="dpkg-dev debhelper fakeroot lintian appstream desktop-file-utils man-db"
[ "${1:-}" = "--test" ] && PACKAGES="$PACKAGES xvfb xauth xdotool imagemagick"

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
