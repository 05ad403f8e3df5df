#!/usr/bin/env bash
# Starts the loopback patch server on https://127.0.0.1 with the files of FOLDER as the package of
# VERSION, and prints the settings that point the client at it (update.server, net.caFile,
# update.skip = false) and a config file holding them. Runs until Ctrl-C.
#   scripts/patch-server.sh FOLDER VERSION [PORT]
# Then, in another terminal:
#   scripts/run.sh --config <the printed config file>
# VORTA_PATCH_SERVER names an already built server program (the build is skipped); BUILD_DIR
# (default build, relative to the repository) is honoured.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: scripts/patch-server.sh FOLDER VERSION [PORT]" >&2
  exit 2
fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SERVER="${VORTA_PATCH_SERVER:-}"
if [ -z "$SERVER" ]; then
  source "$ROOT/scripts/build-tool.sh"
  build_tool vorta_patch_server
  SERVER="$TOOL"
fi
args=(--folder "$1" --version "$2")
if [ $# -eq 3 ]; then args+=(--port "$3"); fi
exec "$SERVER" "${args[@]}"
