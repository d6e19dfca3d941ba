#!/bin/sh
# Installs the Debian packages the project needs, only when some are missing.
set -e
PACKAGES="build-essential cmake pkg-config clang libclang-rt-14-dev \
libsdl2-dev libfluidsynth-dev fluidsynth timgm6mb-soundfont libpng-dev \
libgtest-dev libgmock-dev libbenchmark-dev \
xvfb xauth matchbox-window-manager openbox xdotool wmctrl x11-utils imagemagick sox valgrind"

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
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y $missing
