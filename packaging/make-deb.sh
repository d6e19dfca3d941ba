#!/bin/sh
# Builds the Debian package krolan-vistre_VERSION_ARCH.deb into OUT (default
# build-deb) with dpkg-buildpackage and packaging/debian/.
#   packaging/make-deb.sh [OUT [JOBS]]
#
# The package is built from a copy of the source tree in
# OUT/krolan-vistre-VERSION/ (the files git tracks or would track, as a source
# package holds them), with packaging/debian/ copied there as debian/, so the
# build's folders and dpkg-buildpackage's files (which it writes beside the
# tree it builds) all stay inside OUT. The full log is OUT/build.log.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-build-deb}"
JOBS="${2:-$(nproc)}"
cd "$ROOT"

"$ROOT/packaging/setup-deb.sh"

# The package's version is the project's: the changelog must say the same.
VERSION=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
CHANGELOG_VERSION=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if [ "$VERSION" != "$CHANGELOG_VERSION" ]; then
    echo "make-deb: CMakeLists.txt says version $VERSION, packaging/debian/changelog $CHANGELOG_VERSION;" \
        "add a changelog entry (dch -v $VERSION)" >&2
    exit 1
fi

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
STAGE="$OUT/krolan-vistre-$VERSION"
rm -rf "$STAGE"
mkdir -p "$STAGE"
if git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$ROOT" ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf - | tar -xf - -C "$STAGE"
else
    tar --exclude-vcs --exclude='./build*' -cf - . | tar -xf - -C "$STAGE"
fi
rm -rf "$STAGE/debian"
cp -r packaging/debian "$STAGE/debian"
ARCH=$(dpkg-architecture -qDEB_HOST_ARCH)
DEB="krolan-vistre_${VERSION}_$ARCH.deb"
rm -f "$OUT/$DEB" "$OUT"/krolan-vistre*_"$VERSION"_"$ARCH".*

# The build's own dependencies (compiler, CMake, the libraries' headers).
if ! (cd "$STAGE" && dpkg-checkbuilddeps) >/dev/null 2>&1; then
    echo "make-deb: installing the build dependencies"
    SUDO=""
    if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 build-dep -y "$STAGE"
fi

echo "make-deb: building $DEB (log: $OUT/build.log)"
if ! (cd "$STAGE" && DEB_BUILD_OPTIONS="parallel=$JOBS" dpkg-buildpackage -b --no-sign) >"$OUT/build.log" 2>&1; then
    tail -40 "$OUT/build.log"
    echo "make-deb: dpkg-buildpackage failed; the full log is $OUT/build.log" >&2
    exit 1
fi
echo "make-deb: $OUT/$DEB ($(stat -c %s "$OUT/$DEB") bytes)"
