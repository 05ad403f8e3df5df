#!/usr/bin/env bash
# The test launcher: environment passed, results kept, and one more run only after a crash of the
# leak checker itself.
set -u
launcher="$(dirname "$0")/test-launcher.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fails=0
# A stand-in test: appends a line to its run count, prints what the case asks, exits with its code.
cat > "$dir/fake" <<'FAKE'
#!/usr/bin/env bash
echo run >> "$COUNT"
n=$(wc -l < "$COUNT")
case "$MODE" in
  pass) echo "value=$VALUE"; exit 0 ;;
  fail) echo "[  FAILED  ] a test" ; exit 1 ;;
  leak) echo "ERROR: LeakSanitizer: detected memory leaks" >&2; exit 1 ;;
  tracer) if [ "$n" -eq 1 ]; then
            echo "Tracer caught signal 11: addr=0x1790" >&2
            echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1
          fi; exit 0 ;;
  tracer-always) echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1 ;;
esac
FAKE
chmod +x "$dir/fake"
# mode, expected exit code, expected runs
while read -r mode want runs; do
  rm -f "$dir/count"
  out=$(sh "$launcher" MODE="$mode" COUNT="$dir/count" VALUE="a b" "$dir/fake" 2>/dev/null)
  rc=$?
  got=$(wc -l < "$dir/count")
  if [ "$rc" != "$want" ] || [ "$got" != "$runs" ]; then
    echo "FAIL $mode: exit $rc (want $want), runs $got (want $runs)"; fails=1
  fi
  if [ "$mode" = pass ] && [ "$out" != "value=a b" ]; then
    echo "FAIL pass: output '$out'"; fails=1
  fi
done <<'CASES'
pass 0 1
fail 1 1
leak 1 1
tracer 0 2
tracer-always 1 2
CASES
[ $fails -eq 0 ] && echo "test-launcher: all cases passed"
exit $fails
