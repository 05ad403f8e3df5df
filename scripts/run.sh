#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it with the sample bundle.
# Under a display it opens a window; without one it runs headless and writes vorta-screenshot.png
# in the current folder. No patch server is needed: the update check is skipped
# (VORTA_UPDATE_SKIP=false runs it against the configured "update.server"; scripts/patch-server.sh
# starts one on this machine).
#   scripts/run.sh [client arguments...]
# The client runs in the caller's folder: relative --screenshot and --config paths are taken from
# there. BUILD_DIR (default build, relative to the repository) is honoured.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
BUILD_DIR="${BUILD_DIR:-build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac
# A configured build folder reconfigures itself when a CMake file changes; only a new one needs
# the configure step.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja >/dev/null
fi
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target VorTa
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  set -- --headless --frames 60 --screenshot vorta-screenshot.png
fi
export EGL_PLATFORM="${EGL_PLATFORM:-surfaceless}"
export VORTA_UPDATE_SKIP="${VORTA_UPDATE_SKIP:-true}"
exec "$BUILD_DIR/projects/VorTa/VorTa" "$@"
