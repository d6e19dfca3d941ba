#!/bin/sh
# The Debian package as a player meets it, system-wide (run as root, as CI
# does; not one of the parallel CTest tests for that reason):
#   packaging/test-deb.sh [OUT]     (OUT: where `make deb` left the package)
# lintian and appstreamcli judge the package and its AppStream data; apt
# installs it with its dependencies; the installed game, started from another
# folder in an X server of its own, shows the title and ends normally on
# SIGTERM; `apt-get remove --purge` then leaves none of the package's files
# behind.
set -u
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$(cd "${1:-$SOURCE/build-deb}" && pwd)"
WORK="$(mktemp -d)"
GAME_PID=""
XVFB_PID=""
INSTALLED=""
cleanup() {
    for p in $GAME_PID $XVFB_PID; do kill "$p" 2>/dev/null; done
    # A failure half-way never leaves the package on the machine.
    [ -n "$INSTALLED" ] && apt-get -o DPkg::Lock::Timeout=900 remove --purge -y krolan-vistre >/dev/null 2>&1
    [ -n "${KEEP_SHOTS:-}" ] && cp "$WORK"/*.png "$KEEP_SHOTS"/ 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" = "0" ] || fail "installs system-wide: run as root"
"$SOURCE/packaging/setup-deb.sh" --test || fail "could not install the test's tools"
VERSION=$(dpkg-parsechangelog -l "$SOURCE/packaging/debian/changelog" -S Version)
DEB="$OUT/krolan-vistre_${VERSION}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
[ -f "$DEB" ] || fail "no package at $DEB (make deb)"

# --- The package and its data as Debian's tools see them --------------------------
# Every error and warning fails; the informational tags are shown.
lintian --fail-on error,warning --display-info "$DEB" >"$WORK/lintian.log" 2>&1 ||
    { cat "$WORK/lintian.log"; fail "lintian found errors or warnings"; }
grep -v 'root privileges' "$WORK/lintian.log"
dpkg-deb -x "$DEB" "$WORK/unpacked" || fail "the package does not unpack"
METAINFO=$(find "$WORK/unpacked/usr/share/metainfo" -name '*.metainfo.xml')
[ "$(echo "$METAINFO" | wc -w)" = "1" ] || fail "the package holds no single AppStream file: $METAINFO"
appstreamcli validate --no-net "$METAINFO" >"$WORK/appstream.log" 2>&1 ||
    { cat "$WORK/appstream.log"; fail "appstreamcli validate failed"; }
# The whole installed tree too: the metainfo with its desktop entry and icons.
appstreamcli validate-tree --no-net "$WORK/unpacked" >"$WORK/appstream-tree.log" 2>&1 ||
    { cat "$WORK/appstream-tree.log"; fail "appstreamcli validate-tree failed"; }
# The screenshots it names are the ones in the repository, at their sizes.
for shot in title stage boss; do
    size=$(identify -format '%wx%h' "$SOURCE/docs/screenshots/$shot.png")
    grep -q "width=\"${size%x*}\" height=\"${size#*x}\">[^<]*/screenshots/$shot.png<" "$METAINFO" ||
        fail "the AppStream data does not give screenshot $shot.png at $size"
done
grep -q '<launchable type="desktop-id">krolan-vistre.desktop</launchable>' "$METAINFO" ||
    fail "the AppStream data does not launch the desktop entry"
[ -f "$WORK/unpacked/usr/share/applications/krolan-vistre.desktop" ] || fail "the launchable desktop entry is not in the package"
desktop-file-validate "$WORK/unpacked/usr/share/applications/krolan-vistre.desktop" || fail "desktop entry invalid"

# Depends: the libraries the program links, the soundfont, and nothing of the
# build or the tests.
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $DEPENDS"
for lib in libsdl2-2.0-0 libfluidsynth3 libpng16-16 libc6; do
    echo "$DEPENDS" | grep -q "$lib" || fail "Depends lacks $lib"
done
echo "$DEPENDS" | grep -q "timgm6mb-soundfont | sf2-soundfont-gm" || fail "Depends lacks the soundfont"
for tool in -dev cmake gtest gmock benchmark xvfb xdotool imagemagick valgrind clang; do
    echo "$DEPENDS" | grep -q -- "$tool" && fail "Depends names a build or test tool: $tool"
done

# --- Install with apt -----------------------------------------------------------
# A package left by an interrupted run goes first, so the list of what was
# there before is true.
if dpkg-query -W -f='${Status}' krolan-vistre 2>/dev/null | grep -q "ok installed"; then
    apt-get -o DPkg::Lock::Timeout=900 remove --purge -y krolan-vistre >/dev/null 2>&1 || fail "could not remove an earlier install"
fi
dpkg-deb -c "$DEB" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$WORK/files"
while read -r path; do
    [ -e "$path" ] && echo "$path"
done <"$WORK/files" >"$WORK/there-before"
INSTALLED=yes
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y "$DEB" >"$WORK/apt.log" 2>&1 ||
    { cat "$WORK/apt.log"; fail "apt-get install of the package failed"; }
dpkg-query -W -f='${Status}' krolan-vistre | grep -q "install ok installed" || fail "apt did not install the package"
dpkg -L krolan-vistre | grep -v '^/\.$' >"$WORK/listed"
while read -r path; do
    [ -e "$path" ] || fail "the package lists $path, but it is not on disk"
done <"$WORK/listed"
[ -x /usr/games/krolan-vistre ] || fail "no /usr/games/krolan-vistre"
# The program itself, which finds its data with no launcher.
[ "$(head -c 4 /usr/games/krolan-vistre | tail -c 3)" = "ELF" ] || fail "/usr/games/krolan-vistre is not the program"
[ -f /usr/share/games/krolan-vistre/krolan.pal ] || fail "no data under /usr/share/games/krolan-vistre"
[ "$(man -w krolan-vistre)" = "/usr/share/man/man6/krolan-vistre.6.gz" ] || fail "man does not find krolan-vistre(6)"
man krolan-vistre 2>/dev/null | grep -q "EXIT STATUS" || fail "the manual page does not read"

# --- Play the installed game from another folder -----------------------------------
. "$SOURCE/tests/scripts/lib/x_session.sh"
start_xvfb "$WORK" || fail "Xvfb did not start"
export SDL_AUDIODRIVER=dummy
mkdir -p "$WORK/home" "$WORK/elsewhere"
export HOME="$WORK/home"
unset XDG_CONFIG_HOME XDG_PICTURES_DIR KROLAN_SOUNDFONT

# The title, full screen on the 1280 x 1024 screen: the 4:3 picture is
# 1280 x 960 between bars of 32; the fiery logotype across its upper middle
# is mostly orange.
title_in() {
    convert "$1" -crop 1280x960+0+32 +repage "$1.picture.png" || return 1
    [ "$(convert "$1.picture.png" -format '%k' info:)" -gt 8 ] || return 1
    share=$(convert "$1.picture.png" -crop 960x158+160+240 +repage -fx '(r-b)>0.3' -format '%[fx:int(1000*mean)]' info:)
    [ "$share" -gt 50 ]
}

cd "$WORK/elsewhere" || fail "no scratch folder"
/usr/games/krolan-vistre >"$WORK/game.log" 2>&1 &
GAME_PID=$!
window_id >/dev/null || { cat "$WORK/game.log"; fail "the installed game opened no window"; }
# Through the logo and the opening (Escape skips the opening, not the logo):
# press Escape now and then until the title shows, for 60 s at most.
shown=""
i=0
while [ $i -lt 120 ]; do
    kill -0 "$GAME_PID" 2>/dev/null || { cat "$WORK/game.log"; fail "the game ended by itself"; }
    import -window root "$WORK/screen.png" 2>/dev/null && title_in "$WORK/screen.png" && { shown=yes; break; }
    [ $((i % 4)) = 3 ] && press Escape
    sleep 0.5
    i=$((i + 1))
done
[ -n "$shown" ] || { cat "$WORK/game.log"; fail "the installed game does not show the title"; }
cp "$WORK/screen.png" "$WORK/title.png"

kill -TERM "$GAME_PID"
i=0
while kill -0 "$GAME_PID" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
kill -0 "$GAME_PID" 2>/dev/null && fail "SIGTERM did not end the game"
wait "$GAME_PID"
CODE=$?
GAME_PID=""
[ "$CODE" = "0" ] || { cat "$WORK/game.log"; fail "SIGTERM ended the game with $CODE, expected 0"; }
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote into its working folder: $(ls -A "$WORK/elsewhere")"

# --- Remove and purge: nothing of the package is left ------------------------------
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 remove --purge -y krolan-vistre >"$WORK/purge.log" 2>&1 ||
    { cat "$WORK/purge.log"; fail "apt-get remove --purge failed"; }
INSTALLED=""
dpkg-query -W -f='${Status}' krolan-vistre 2>/dev/null | grep -q "installed" && fail "the package is still known to dpkg"
# Every file and folder the package listed is gone, unless it was there
# before the install or another package owns it too (a shared folder).
while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    grep -qxF "$path" "$WORK/there-before" && continue
    [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
    echo "left behind: $path" >>"$WORK/left"
done <"$WORK/listed"
[ -s "$WORK/left" ] && { cat "$WORK/left"; fail "apt-get remove --purge left files of the package behind"; }
for dir in /usr/share/games/krolan-vistre /usr/share/doc/krolan-vistre; do
    [ -e "$dir" ] && fail "$dir is left after the purge"
done

echo "ok: lintian and appstreamcli clean; installed with apt ($(wc -l <"$WORK/listed") paths)," \
    "the title shown from another folder, SIGTERM exit 0, purged without a trace"
