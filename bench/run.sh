#!/bin/sh
# Runs every benchmark that has been built and prints its figures; builds nothing (scripts/build.sh
# does). Benchmarks print figures and never fail on a slow result; the exit status is 1 only when
# one of them could not run.
#   native:  every executable named bench_* under build/native/bench
#   Windows: every bench_*.exe under build/win/bench, run under Wine
#   python:  every bench/*/*.py (start-up, apply and message round trips under Wine; the table of
#            bench/perf/full_interface.py: every figure with the full interface from one run)
# The Windows and python ones use the environment of scripts/wine-env.sh (their own Xvfb unless
# THRYMAX_USE_DISPLAY is set, the project's Wine prefix). No tool or monitor may run in that prefix.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
status=0
ran=0

run() {
  echo "-- $*"
  ran=$((ran + 1))
  if ! "$@"; then
    echo "   (failed to run: $*)"
    status=1
  fi
}

echo "== native benchmarks"
if [ -d build/native/bench ]; then
  for exe in $(find build/native/bench -type f -name 'bench_*' -perm -u+x | sort); do
    run "$exe"
  done
fi

. "$ROOT/scripts/wine-env.sh"
start_wine_session

echo "== Windows benchmarks under Wine"
if [ -d build/win/bench ]; then
  for exe in $(find build/win/bench -type f -name 'bench_*.exe' | sort); do
    run "$WINE" "$exe"
  done
fi

echo "== end-to-end benchmarks"
for script in bench/*/*.py; do
  [ -f "$script" ] && run python3 "$script"
done

if [ "$ran" -eq 0 ]; then
  echo "no benchmark was found: build first (scripts/build.sh)"
  exit 1
fi
exit $status
