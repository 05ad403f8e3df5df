#!/bin/sh
# Expected failure: expect-failure.sh REPORT COMMAND [args...]
# Runs COMMAND (a program that fails on purpose) and passes only when it ended with a non-zero
# status after printing REPORT, and printed nothing that only code after the fault would print
# ("went on").
report=$1
shift
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
if [ $rc -eq 0 ]; then
  echo "expect-failure: the program ended with 0: the fault did not stop it"
  exit 1
fi
case "$out" in
  *"$report"*) ;;
  *) echo "expect-failure: the program failed (exit $rc) without the report \"$report\""; exit 1 ;;
esac
case "$out" in
  *"went on"*) echo "expect-failure: the program went on after the report"; exit 1 ;;
esac
echo "expect-failure: \"$report\" ended the program (exit $rc), as it must"
