#!/bin/sh
# Installs the Debian packages one purpose needs, only those that are missing.
#
#   setup.sh play   building the game, krolan-data and the data, and playing:
#                   the compiler, CMake, pkg-config, SDL2, FluidSynth, libpng,
#                   libvorbis and a General MIDI soundfont
#   setup.sh test   all of that, and what the tests, benchmarks and hardening
#                   runs need: GoogleTest, Google Benchmark, clang with its
#                   sanitizer and fuzzer runtimes, clang-format, valgrind,
#                   Xvfb, two window managers, the X tools that drive a
#                   window, ImageMagick, sox (also what it does with no
#                   argument)
#   setup.sh web    the browser build: Emscripten, with acorn for its node
#   setup.sh web-test   that, and Chromium driven by Selenium for make test-web
#   setup.sh deb    building and checking the Debian package: dpkg-dev,
#                   debhelper, fakeroot, lintian, appstream, desktop-file-utils
#   setup.sh deb-test   that, and what playing the installed package needs
#                   (an X server, xdotool, ImageMagick)
#
# Runs apt-get through sudo when not root. Says what it installs; the output of
# apt itself goes to a log that is shown only when the install fails.
set -eu

PLAY="build-essential cmake pkg-config libsdl2-dev libfluidsynth-dev libpng-dev libvorbis-dev timgm6mb-soundfont"
TEST="libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev valgrind \
xvfb xauth matchbox-window-manager openbox xdotool wmctrl x11-utils imagemagick sox desktop-file-utils time"
WEB="emscripten node-acorn python3"
WEB_TEST="chromium chromium-driver python3-selenium"
DEB="dpkg-dev debhelper fakeroot lintian appstream desktop-file-utils man-db"
DEB_TEST="xvfb xauth xdotool imagemagick"

case "${1:-test}" in
    play) what="playing"; packages="$PLAY" ;;
    test) what="testing"; packages="$PLAY $TEST" ;;
    web) what="the browser build"; packages="$WEB" ;;
    web-test) what="testing the browser build"; packages="$WEB $WEB_TEST" ;;
    deb) what="the Debian package"; packages="$DEB" ;;
    deb-test) what="testing the Debian package"; packages="$DEB $DEB_TEST" ;;
    *)
        echo "usage: $0 play|test|web|web-test|deb|deb-test" >&2
        exit 2
        ;;
esac

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -z "$missing" ]; then
    echo "Packages for $what: all installed"
    exit 0
fi

if ! command -v apt-get >/dev/null; then
    echo "Packages for $what are missing:$missing" >&2
    echo "This set-up knows Debian's apt only: install them with your system's tools." >&2
    exit 1
fi
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

echo "Installing the packages for $what (with what they depend on):$missing"
log="$(mktemp "${TMPDIR:-/tmp}/krolan-setup.XXXXXX")"
# Other programs may be using apt at the same time: wait for its lock.
APT="apt-get -o DPkg::Lock::Timeout=900"
if ! { $SUDO $APT update &&
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive $APT install -y $missing; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "Installing the packages for $what failed (log: $log)" >&2
    exit 1
fi
rm -f "$log"
echo "Installed:$missing"
