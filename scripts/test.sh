#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh [ctest arguments...]
# BUILD_DIR (default build) and VORTA_SANITIZE=1 (an ASan + UBSan build in build-asan, without the
# benchmarks: they measure nothing under the sanitizers) are honoured; VORTA_WERROR=1 (CI) turns
# warnings in the project's own code into errors; VORTA_DEBUG_INFO (full, or lines) is passed on.
# VORTA_TEST_HOME (CI) is the HOME the tests run with; setup and the build keep the caller's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${VORTA_SANITIZE:-0}" = "1" ]; then
  BUILD_DIR="${BUILD_DIR:-build-asan}"
  EXTRA=(-DVORTA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DVORTA_BUILD_BENCH=OFF)
else
  BUILD_DIR="${BUILD_DIR:-build}"
  EXTRA=()
fi
if [ "${VORTA_WERROR:-0}" = "1" ]; then
  EXTRA+=(-DVORTA_WERROR=ON)
else
  EXTRA+=(-DVORTA_WERROR=OFF)
fi
# VORTA_DEBUG_INFO=lines (CI) builds with line tables only in place of full debug information.
EXTRA+=(-DVORTA_DEBUG_INFO="${VORTA_DEBUG_INFO:-full}")
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -G Ninja "${EXTRA[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
if [ -n "${VORTA_TEST_HOME:-}" ]; then
  HOME="$VORTA_TEST_HOME" ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure "$@"
else
  ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure "$@"
fi
