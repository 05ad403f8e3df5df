#!/usr/bin/env bash
# Starts the platform's loopback servers on https://127.0.0.1 (the account server with its cashier
# pages, the kit, log and forum servers), with a certificate made at start and one throwaway
# account, and prints the account's name and password, the settings that point the client at the
# servers and a config file holding them (the made-up keys are in that file only). Runs until
# Ctrl-C.
#   scripts/platform-servers.sh
# Then, in another terminal:
#   scripts/run.sh --config <the printed config file>
# VORTA_PLATFORM_SERVERS names an already built server program (the build is skipped); BUILD_DIR
# (default build, relative to the repository) is honoured.
set -euo pipefail
if [ $# -ne 0 ]; then
  echo "usage: scripts/platform-servers.sh" >&2
  exit 2
fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SERVER="${VORTA_PLATFORM_SERVERS:-}"
if [ -z "$SERVER" ]; then
  source "$ROOT/scripts/build-tool.sh"
  build_tool vorta_platform_servers
  SERVER="$TOOL"
fi
exec "$SERVER"
