#!/bin/sh
# The packages the browser build needs: "build" for make web, "test" also for
# make test-web. The lists live with the others in setup.sh.
case "${1:-build}" in
    test) exec "$(dirname "$0")/setup.sh" web-test ;;
    *) exec "$(dirname "$0")/setup.sh" web ;;
esac
