#!/bin/sh
# Installs what is missing, builds, and starts the tool under Wine together with the resident
# monitor Thrymax2Monitor.exe. Without DISPLAY it runs on a virtual display, saves a screenshot of the main window
# and prints where, then closes the tool.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
. "$ROOT/scripts/wine-env.sh"
VIRTUAL=""
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  VIRTUAL=1
fi
prepare_wine
BIN="$ROOT/build/win/bin"
MONITOR="$BIN/Thrymax2Monitor.exe"
TITLE='^BRASK GAMING Thrymax 2$'
cleanup() {
  [ -n "${TOOL_PID:-}" ] && kill "$TOOL_PID" 2>/dev/null || true
  [ -f "$MONITOR" ] && "$WINE" "$MONITOR" --exit >/dev/null 2>&1 || true
  [ -n "$VIRTUAL" ] && stop_wine
}
trap cleanup EXIT
if [ -f "$MONITOR" ]; then
  "$WINE" "$MONITOR" >/dev/null 2>&1 &
  sleep 1
fi
"$WINE" "$BIN/Thrymax2.exe" &
TOOL_PID=$!
if [ -n "$VIRTUAL" ]; then
  i=0
  while [ $i -lt 100 ] && ! xdotool search --onlyvisible --name "$TITLE" >/dev/null 2>&1; do
    sleep 0.2; i=$((i+1))
  done
  WID=$(xdotool search --onlyvisible --name "$TITLE" | head -1)
  if [ -z "$WID" ]; then echo "the main window did not appear" >&2; exit 1; fi
  sleep 1.5
  SHOT="$ROOT/build/screenshot.png"
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOT"
  echo "Screenshot of the main window: $SHOT"
  kill "$TOOL_PID" 2>/dev/null || true
  wait "$TOOL_PID" 2>/dev/null || true
  TOOL_PID=""
else
  wait "$TOOL_PID" || true
  TOOL_PID=""
fi
