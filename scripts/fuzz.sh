#!/bin/sh
# Runs every fuzz target in build/fuzz for the given number of seconds each (default 20).
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECS=${1:-20}
status=0
for f in "$ROOT"/build/fuzz/tests/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="$ROOT/build/fuzz/corpus/$name"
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
exit $status
