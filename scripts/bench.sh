#!/usr/bin/env bash
# Builds (release) and runs the benchmarks under bench/.
#   scripts/bench.sh [ARGS...]          every benchmark, each given ARGS
#   scripts/bench.sh startup            only the start-up benchmark: the client's first and second
#                                       frame against a bare SDL2 + EGL program and LÖVE, under a
#                                       virtual display when there is none
# Setup is asked for the benchmarks' own packages too (LÖVE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench
BUILD_DIR="${BUILD_DIR:-build-bench}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORTA_BUILD_TESTS=OFF >/dev/null
if [ "${1:-}" = "startup" ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target startup_bench
  if [ -n "${DISPLAY:-}" ]; then
    exec "$BUILD_DIR/bench/startup_bench"
  fi
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/bench/startup_bench"
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
export EGL_PLATFORM="${EGL_PLATFORM:-surfaceless}"
for b in "$BUILD_DIR"/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
