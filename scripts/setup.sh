#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs on. Quiet and quick
# when everything is already there; apt-get update only runs when something is
# missing.
#   scripts/setup.sh          what the client, the tests and CI need
#   scripts/setup.sh bench    also what the benchmarks compare against (LÖVE for the
#                             start-up benchmark); VORTA_BENCH=1 does the same
set -euo pipefail

bench="${VORTA_BENCH:-0}"
for arg in "$@"; do
  case "$arg" in
    bench) bench=1 ;;
    *) echo "usage: scripts/setup.sh [bench]" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  # build tools
  build-essential cmake ninja-build pkg-config ccache mold
  # engine dependencies
  libmozjs-102-dev libssl-dev libcurl4-openssl-dev libwebp-dev libwebsockets-dev
  libchipmunk-dev libtinyxml2-dev libminizip-dev uthash-dev zlib1g-dev libsqlite3-dev
  # the public-suffix list the cookie jar keeps cookies to their own site by
  libpsl-dev
  # under the stand-in layers
  libegl1-mesa-dev libgles2-mesa-dev libegl-mesa0 libgl1-mesa-dri libsdl2-dev
  libopenal-dev libsndfile1-dev libcairo2-dev libpango1.0-dev libpng-dev
  libjpeg62-turbo-dev libtiff-dev libplist-dev nlohmann-json3-dev libicu-dev
  fonts-dejavu-core fonts-wqy-microhei
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev
  python3 python3-cryptography python3-fonttools
  # the generator of the platform kit's images
  python3-cairo
  # windowed runs under a virtual display, with injected clicks
  xvfb xdotool
  # the web view's browser engine
  libwebkit2gtk-4.1-dev
  # movie playback (decoding and scaling), and the tool that makes the test clips
  libavformat-dev libavcodec-dev libswscale-dev ffmpeg
)
# Only the benchmarks run these; nothing is built against them.
BENCH_PACKAGES=(
  # the engine the start-up benchmark sets the client's start against
  love
)
if [ "$bench" = "1" ]; then PACKAGES+=("${BENCH_PACKAGES[@]}"); fi

# One query for every package (a query per package costs seconds on a second run).
declare -A installed=()
while read -r status package; do
  [ "$status" = "installed" ] && installed["$package"]=1
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
