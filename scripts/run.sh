#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it with the sample bundle.
# Under a display it opens a window; without one it runs headless and writes vorta-screenshot.png.
# No patch server is needed: the update check is skipped (VORTA_UPDATE_SKIP=false runs it against
# the configured "update.server").
#   scripts/run.sh [client arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target VorTa
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  set -- --headless --frames 60 --screenshot vorta-screenshot.png
fi
export EGL_PLATFORM="${EGL_PLATFORM:-surfaceless}"
export VORTA_UPDATE_SKIP="${VORTA_UPDATE_SKIP:-true}"
exec "$BUILD_DIR/projects/VorTa/VorTa" "$@"
