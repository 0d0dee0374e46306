#!/bin/sh
# Runs one Windows program under Wine with the environment the test script prepared.
# A window test (THRYMAX_WINDOW_TEST=1, set by tests/CMakeLists.txt) needs the X display and the
# prefix's focus to itself: under ctest's resources (scripts/test.sh) it runs in the X session
# ctest gave it (an Xvfb and a Wine prefix of its own, see start_xsessions); without one (ctest by
# hand) the window tests of one display take turns.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "${CTEST_RESOURCE_GROUP_0_XSESSION:-}" in
  id:*)
    session=${CTEST_RESOURCE_GROUP_0_XSESSION#id:}
    session=${session%%,*}
    eval "DISPLAY=\${THRYMAX_XSESSION_DISPLAY_$session:-}; WINEPREFIX=\${THRYMAX_XSESSION_PREFIX_$session:-}"
    if [ -z "$DISPLAY" ] || [ -z "$WINEPREFIX" ]; then
      echo "wine-run: X session $session was not started (see start_xsessions in scripts/wine-env.sh)" >&2
      exit 1
    fi
    export DISPLAY WINEPREFIX
    ;;
esac
. "$ROOT/scripts/wine-env.sh"
if [ "${THRYMAX_WINDOW_TEST:-}" = 1 ] && [ -z "${CTEST_RESOURCE_GROUP_0_XSESSION:-}" ] && command -v flock >/dev/null 2>&1; then
  exec flock "${TMPDIR:-/tmp}/thrymax-window-tests-display${DISPLAY:-}.lock" "$WINE" "$@"
fi
exec "$WINE" "$@"
