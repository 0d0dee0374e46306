# Sourced by the run and test scripts: one Wine prefix and one X display per run.
# Sets WINE, WINEPREFIX, DISPLAY and starts Xvfb and a persistent wineserver when needed.
ROOT=${ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
export WINE
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$ROOT/build/wineprefix}
XVFB_PID=""
# Xvfb picks a free display number itself (-displayfd) and names it: sessions started side by side
# (the test tiers' shards, other checkouts) never race for one number.
start_xvfb() {
  xvfb_named=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_named" >/dev/null 2>&1 &
  XVFB_PID=$!
  i=0
  while [ $i -lt 200 ] && ! grep -q '^[0-9][0-9]*$' "$xvfb_named" 2>/dev/null; do sleep 0.1; i=$((i+1)); done
  # Names of its own: the callers count sessions in n and i is only ever a loop counter here.
  xvfb_number=$(cat "$xvfb_named" 2>/dev/null)
  rm -f "$xvfb_named"
  if [ -n "$xvfb_number" ] && [ -z "${xvfb_number##[0-9]*}" ]; then
    export DISPLAY=:$xvfb_number
    i=0
    while [ $i -lt 100 ] && ! xdpyinfo >/dev/null 2>&1; do sleep 0.1; i=$((i+1)); done
    if xdpyinfo >/dev/null 2>&1; then return 0; fi
  fi
  kill "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  echo "wine-env: Xvfb did not start (no display named within 20 s, or it did not answer)" >&2
  return 1
}
prepare_wine() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1 || true
    # The new prefix's registry reaches the disk only when its server ends; the X sessions' and
    # the end-to-end shards' prefixes are copies of what is on disk.
    wineserver -w >/dev/null 2>&1 || /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  fi
  wineserver -p >/dev/null 2>&1 || /usr/lib/wine/wineserver -p >/dev/null 2>&1 || true
}
# The prefix's resident services inherit the standard handles of the program that starts them and
# outlive it, so a runner that reads that program's output (ctest, the end-to-end harness) would
# wait for them for ever. Start them from an idle program without standard handles, kept up until
# stop_wine ends the prefix's processes.
keep_services() {
  if [ -f "$ROOT/build/win/testtools/wmsg.exe" ]; then
    "$WINE" "$ROOT/build/win/testtools/wmsg.exe" idle </dev/null >/dev/null 2>&1 &
    # A window look needs the desktop, so the prefix's desktop process (explorer) starts here, from
    # a program without standard handles, and not from the first window test (whose output ctest
    # would then wait for until its timeout), however slowly the idle program above gets going.
    "$WINE" "$ROOT/build/win/testtools/wmsg.exe" find "thrymax: no such window" </dev/null >/dev/null 2>&1 || true
  fi
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
}
# X sessions for window tests that run side by side: each an Xvfb of its own and a copy of the
# prepared prefix (build/wineprefix-win-<n>) with its wineserver and services kept up.
# start_xsessions <count> <resource file>: exports THRYMAX_XSESSION_DISPLAY_<n> and
# THRYMAX_XSESSION_PREFIX_<n> (n = 1..count), which scripts/wine-run.sh reads, and writes a ctest
# resource file with one "xsession" per session. stop_wine ends them.
XSESSION_XVFBS=""
XSESSION_PREFIXES=""
start_xsessions() {
  main_display=${DISPLAY:-}
  main_xvfb=$XVFB_PID
  main_prefix=$WINEPREFIX
  entries=""
  n=1
  while [ "$n" -le "$1" ]; do
    prefix=$ROOT/build/wineprefix-win-$n
    WINEPREFIX=$main_prefix python3 "$ROOT/tests/e2e/run.py" --clone-prefix "$prefix" || return 1
    start_xvfb || return 1
    XSESSION_XVFBS="$XSESSION_XVFBS $XVFB_PID"
    XSESSION_PREFIXES="$XSESSION_PREFIXES $prefix"
    export "THRYMAX_XSESSION_DISPLAY_$n=$DISPLAY" "THRYMAX_XSESSION_PREFIX_$n=$prefix"
    entries="$entries${entries:+,}{\"id\":\"$n\",\"slots\":1}"
    n=$((n + 1))
  done
  # Each session's wineserver and services start side by side (a few seconds each).
  starters=""
  n=1
  while [ "$n" -le "$1" ]; do
    eval "DISPLAY=\$THRYMAX_XSESSION_DISPLAY_$n; WINEPREFIX=\$THRYMAX_XSESSION_PREFIX_$n"
    export DISPLAY WINEPREFIX
    (prepare_wine; keep_services) &
    starters="$starters $!"
    n=$((n + 1))
  done
  for pid in $starters; do wait "$pid"; done
  export DISPLAY="$main_display" WINEPREFIX="$main_prefix"
  XVFB_PID=$main_xvfb
  printf '{"version":{"major":1,"minor":0},"local":[{"xsession":[%s]}]}\n' "$entries" >"$2"
}
stop_wine() {
  for prefix in $XSESSION_PREFIXES; do
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || WINEPREFIX=$prefix /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  done
  for pid in $XSESSION_XVFBS; do kill "$pid" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
# One Wine session for a run of tests or benchmarks: a virtual display of its own (unless
# THRYMAX_USE_DISPLAY says to use DISPLAY), the prefix, the resident services, and clean-up on exit.
start_wine_session() {
  [ -z "${DISPLAY:-}" ] || [ -n "${THRYMAX_USE_DISPLAY:-}" ] || unset DISPLAY
  if [ -z "${DISPLAY:-}" ]; then start_xvfb || exit 1; fi
  if ! xdpyinfo >/dev/null 2>&1; then echo "wine-env: X display $DISPLAY does not answer" >&2; exit 1; fi
  prepare_wine
  keep_services
  trap stop_wine EXIT
}
