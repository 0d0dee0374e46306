#!/bin/sh
# Installs what is missing, builds, and runs every test tier:
# native core tests, fuzzers (briefly), Windows tests under Wine, end-to-end tests of the real program.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
"$ROOT/scripts/deps.sh" || exit 1
"$ROOT/scripts/build.sh" || exit 1

status=0
summary=""
note() { summary="$summary
$1"; }

echo "== native core tests"
if ctest --test-dir build/native --output-on-failure --no-tests=error -j "$(nproc)"; then note "native: passed"; else note "native: FAILED"; status=1; fi

echo "== fuzzers (short runs)"
if "$ROOT/scripts/fuzz.sh" 20; then note "fuzz: passed"; else note "fuzz: FAILED"; status=1; fi

. "$ROOT/scripts/wine-env.sh"
start_wine_session

echo "== Windows tests under Wine"
if ctest --test-dir build/win --output-on-failure --no-tests=error -j 2; then note "windows: passed"; else note "windows: FAILED"; status=1; fi

echo "== end-to-end tests"
if timeout 3000 python3 "$ROOT/tests/e2e/run.py"; then note "e2e: passed"; else note "e2e: FAILED"; status=1; fi

echo "== summary$summary"
exit $status
