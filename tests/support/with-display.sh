#!/bin/sh
# with-display.sh program [args...]: runs the program under a virtual X display of its own
# (xvfb-run). Display numbers are tried from one drawn from the process id, so tests started
# side by side rarely reach for the same one; a server that lost that race is started once more.
err=$(mktemp) || exit 1
xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1280x1024x24" "$@" 2>"$err"
rc=$?
if [ $rc -ne 0 ] && grep -q "Xvfb failed to start" "$err"; then
  xvfb-run -a -n $((100 + ($$ * 7 + 311) % 800)) -s "-screen 0 1280x1024x24" "$@" 2>"$err"
  rc=$?
fi
cat "$err" >&2
rm -f "$err"
exit $rc
