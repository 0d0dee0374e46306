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

. "$ROOT/scripts/wine-env.sh"
start_wine_session

# The Wine tiers spend most of their time waiting (a program starting, a window hidden, a bound
# waited out), the fuzzers keep one core busy for a fixed time each: the fuzz tier runs beside
# them at a lower priority, so it takes their spare time, and its output follows theirs.
fuzz_log="$ROOT/build/fuzz-tier.log"
fuzz_note="$ROOT/build/fuzz-tier.result"
rm -f "$fuzz_note"
(
  tier_start
  if nice -n 10 "$ROOT/scripts/fuzz.sh" 20 >"$fuzz_log" 2>&1; then echo "fuzz: passed in $(tier_seconds) s" >"$fuzz_note"
  else echo "fuzz: FAILED in $(tier_seconds) s" >"$fuzz_note"; fi
) &
fuzz_pid=$!
echo "== fuzzers (short runs): started beside the Windows and end-to-end tests, output below"

# Window tests run side by side, each in an X session of its own (an Xvfb and a copy of the prefix).
echo "== Windows tests under Wine"
tier_start
sessions=${THRYMAX_X_SESSIONS:-4}
if start_xsessions "$sessions" "$ROOT/build/win/xsessions.json" &&
   ctest --test-dir build/win --output-on-failure --no-tests=error -j "$((sessions + 1))" \
     --resource-spec-file "$ROOT/build/win/xsessions.json"; then
  note "windows: passed in $(tier_seconds) s"
else
  note "windows: FAILED in $(tier_seconds) s"; status=1
fi

# The end-to-end tests run in shards side by side, each with an Xvfb and a prefix of its own.
echo "== end-to-end tests"
tier_start
if timeout 3000 python3 "$ROOT/tests/e2e/run.py" --shards "${THRYMAX_E2E_SHARDS:-3}"; then note "e2e: passed in $(tier_seconds) s"; else note "e2e: FAILED in $(tier_seconds) s"; status=1; fi

echo "== fuzzers (short runs)"
wait "$fuzz_pid"
cat "$fuzz_log"
if grep -q "passed" "$fuzz_note" 2>/dev/null; then note "$(cat "$fuzz_note")"; else note "$(cat "$fuzz_note" 2>/dev/null || echo "fuzz: FAILED (no result)")"; status=1; fi

note "test tiers: $(($(date +%s) - tests_began)) s"
echo "== summary$summary"
exit $status
