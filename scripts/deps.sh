#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing.
set -e
PKGS="cmake make g++ clang libclang-rt-14-dev g++-mingw-w64-x86-64 googletest libgtest-dev libgmock-dev \
  wine64 xvfb xdotool imagemagick fonts-liberation2 python3 x11-utils nlohmann-json3-dev nsis"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
