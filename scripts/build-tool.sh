# Sourced by the scripts that start a loopback server program of the tests' support folder:
# `build_tool TARGET` installs what is missing, builds TARGET and sets TOOL to its program.
# BUILD_DIR (default build, relative to the repository) is honoured.
build_tool() {
  bash "$ROOT/scripts/setup.sh"
  local dir="${BUILD_DIR:-build}"
  case "$dir" in /*) ;; *) dir="$ROOT/$dir" ;; esac
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja >/dev/null
  fi
  cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target "$1" >/dev/null
  TOOL="$dir/tests/support/$1"
}
