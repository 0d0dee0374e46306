#!/bin/sh
# Builds everything into build/: build/native (portable core, its tests, native tools)
# and build/win (the Windows program in build/win/bin, its tests and tools).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=$(nproc)
cmake -S "$ROOT" -B "$ROOT/build/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$ROOT/build/native" -j "$JOBS"
cmake -S "$ROOT" -B "$ROOT/build/win" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$ROOT/build/win" -j "$JOBS"
# The portable zip and the installer of the program just built.
cmake --build "$ROOT/build/win" --target package_windows
if command -v clang++ >/dev/null 2>&1; then
  cmake -S "$ROOT" -B "$ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=Debug -DTHRYMAX_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$ROOT/build/fuzz" -j "$JOBS"
else
  echo "build: clang++ is missing, so the fuzz targets are not built (the fuzz tier will fail)" >&2
fi
