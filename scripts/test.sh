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
# Each tier's wall time, noted with its result: "<tier>: passed in <n> s".
tier_start() { tier_began=$(date +%s); }
tier_seconds() { echo $(($(date +%s) - tier_began)); }
tests_began=$(date +%s)

echo "== native core tests"
tier_start
if ctest --test-dir build/native --output-on-failure --no-tests=error -j "$(nproc)"; then note "native: passed in $(tier_seconds) s"; else note "native: FAILED in $(tier_seconds) s"; status=1; fi

echo "== fuzzers (short runs)"
tier_start
if "$ROOT/scripts/fuzz.sh" 20; then note "fuzz: passed in $(tier_seconds) s"; else note "fuzz: FAILED in $(tier_seconds) s"; status=1; fi

. "$ROOT/scripts/wine-env.sh"
start_wine_session

echo "== Windows tests under Wine"
tier_start
if ctest --test-dir build/win --output-on-failure --no-tests=error -j 2; then note "windows: passed in $(tier_seconds) s"; else note "windows: FAILED in $(tier_seconds) s"; status=1; fi

echo "== end-to-end tests"
tier_start
if timeout 3000 python3 "$ROOT/tests/e2e/run.py"; then note "e2e: passed in $(tier_seconds) s"; else note "e2e: FAILED in $(tier_seconds) s"; status=1; fi

note "test tiers: $(($(date +%s) - tests_began)) s"
echo "== summary$summary"
exit $status
