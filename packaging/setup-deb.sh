#!/bin/sh
# The packages that building and checking the Debian package need; with
# --test, also what the package's test needs to play the installed game. The
# lists live with the others in scripts/setup.sh.
here="$(dirname "$0")"
if [ "${1:-}" = "--test" ]; then
    exec "$here/../scripts/setup.sh" deb-test
fi
exec "$here/../scripts/setup.sh" deb
