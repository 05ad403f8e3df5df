#!/usr/bin/env bash
# Builds (release) and runs every benchmark under bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build-bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORTA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
export EGL_PLATFORM="${EGL_PLATFORM:-surfaceless}"
for b in "$BUILD_DIR"/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
