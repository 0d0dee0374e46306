#!/bin/sh
# Makes PNG previews of a generated skin for looking at: each screen, and the normal screen cut
# by the window's mask over a desktop-blue backdrop. Usage: preview.sh <skins folder> <prefix> <out>
set -e
SKINS=$1
PREFIX=$2
OUT=$3
mkdir -p "$OUT"
for s in normal over down disable; do
  convert "$SKINS/${PREFIX}_$s.bmp" "$OUT/${PREFIX}_$s.png"
done
convert "$SKINS/${PREFIX}_normal.bmp" \( "$SKINS/${PREFIX}_mask.bmp" -negate \) -alpha off \
  -compose copy-opacity -composite -background '#3a6ea5' -compose over -flatten \
  "$OUT/${PREFIX}_shaped.png"
