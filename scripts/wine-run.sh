#!/bin/sh
# Runs one Windows program under Wine with the environment the test script prepared.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/wine-env.sh"
exec "$WINE" "$@"
