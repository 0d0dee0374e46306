#!/bin/sh
# Runs every fuzz target in build/fuzz for the given number of seconds each (default 20).
# Brings build/fuzz up to date first. Fails with one line saying why when the tier cannot run:
# no clang, no fuzz build, a failed build, or no fuzz target at all.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECS=${1:-20}
FUZZ="$ROOT/build/fuzz"
fail() { echo "fuzz: cannot run: $1" >&2; exit 1; }
command -v clang++ >/dev/null 2>&1 || fail "clang++ is not installed (scripts/deps.sh installs it)"
[ -f "$FUZZ/CMakeCache.txt" ] || fail "$FUZZ is not configured (scripts/build.sh configures it)"
cmake --build "$FUZZ" -j "$(nproc)" >"$FUZZ/fuzz-build.log" 2>&1 ||
  fail "building $FUZZ failed (see $FUZZ/fuzz-build.log)"
status=0
count=0
for f in "$FUZZ"/tests/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  count=$((count + 1))
  name=$(basename "$f")
  corpus="$FUZZ/corpus/$name"
  mkdir -p "$corpus"
  seeds="$ROOT/tests/fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] || seeds=""
  echo "-- $name"
  if ! "$f" -max_total_time="$SECS" -print_final_stats=0 "$corpus" $seeds 2>"$corpus.log"; then
    tail -40 "$corpus.log"; status=1
  else
    grep -E '^(#[0-9]+ *DONE|Done)' "$corpus.log" | tail -1
  fi
done
[ "$count" -gt 0 ] || fail "no fuzz target in $FUZZ/tests/fuzz"
exit $status
