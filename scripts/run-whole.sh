#!/usr/bin/env bash
# Runs each test executable of the platform kit's suites, the view tree and the scene reader whole,
# once, as a developer runs one while working: CTest gives every case a process of its own, so state one case
# leaves behind for the next (a logged-in facade, another device, a recorder still installed) is
# only met here. Prints each executable's verdict and the cases that failed; fails when one failed.
#   scripts/run-whole.sh [build folder]
# JOBS (default: the number of cores) executables run side by side; each one's output is kept in
# <build>/test-output/whole/<name>.log. VORTA_WHOLE_TIMEOUT (seconds, default 1200) ends one that
# hangs. VORTA_TEST_HOME (CI), when set, is the HOME the executables run with.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
manifest="$build/whole-runs.tsv"
if [ ! -f "$manifest" ]; then
  echo "run-whole: $manifest is missing (configure and build first)" >&2
  exit 2
fi
jobs="${JOBS:-$(nproc)}"
limit="${VORTA_WHOLE_TIMEOUT:-1200}"
out="$build/test-output/whole"
mkdir -p "$out"

environment=()
if [ -n "${VORTA_TEST_HOME:-}" ]; then environment+=("HOME=$VORTA_TEST_HOME"); fi
names=()
commands=()
while IFS=$'\t' read -r kind a b c; do
  case "$kind" in
    env) environment+=("$a") ;;
    run)
      if [ ! -x "$c" ]; then
        echo "run-whole: $a is not built ($c)" >&2
        exit 2
      fi
      names+=("$a")
      if [ "$b" = 1 ]; then
        commands+=("sh tests/support/with-display.sh $c")
      else
        commands+=("$c")
      fi
      ;;
  esac
done <"$manifest"

declare -A running=()  # pid -> index
failed=()
finish() {
  local pid=$1 rc=$2 i=${running[$1]}
  unset "running[$pid]"
  local name=${names[$i]} log="$out/${names[$i]}.log"
  if [ "$rc" -eq 0 ]; then
    echo "whole: passed  $name ($(grep -m1 -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$log" || echo '?'))"
    return
  fi
  failed+=("$name")
  if [ "$rc" -eq 124 ]; then
    echo "whole: FAILED  $name (still running after ${limit}s)"
  else
    echo "whole: FAILED  $name (exit $rc)"
  fi
  grep '^\[  FAILED  \] [A-Za-z_0-9/.]*\(\.\| (\)' "$log" | sed 's/^/    /' | sort -u
  echo "    -- the end of $log:"
  tail -n 15 "$log" | sed 's/^/    /'
}
reap() {
  local pid rc
  wait -n -p pid "${!running[@]}"
  rc=$?
  finish "$pid" "$rc"
}

start=$SECONDS
for i in "${!names[@]}"; do
  while [ "${#running[@]}" -ge "$jobs" ]; do reap; done
  # shellcheck disable=SC2086  # the command is a program and its arguments, split on purpose
  timeout -k 10 "$limit" env "${environment[@]}" ${commands[$i]} >"$out/${names[$i]}.log" 2>&1 &
  running[$!]=$i
done
while [ "${#running[@]}" -gt 0 ]; do reap; done

echo "whole: ${#names[@]} executables in $((SECONDS - start)) s, ${#failed[@]} failed${failed:+: ${failed[*]}}"
[ "${#failed[@]}" -eq 0 ]
