#!/bin/sh
# Test launcher of the sanitizer build: test-launcher.sh VAR=VALUE... program [args...]
# Runs the test with that environment. When the test fails because LeakSanitizer's own thread
# crashed while it scanned for leaks at exit ("Tracer caught signal 11"), the check found nothing
# either way: the test runs once more, and that run's result is the test's. Any other failure,
# leak reports included, stands as it is. The known cause of such crashes, the runtime's misread
# of a dynamic TLS block, is switched off in the tests' environment (cmake/VorTa.cmake); the rerun
# stays for a crash of the checker that nobody has explained yet, and says so in the log.
# The test's standard error is passed on once the test has ended (after its standard output).
err=$(mktemp) || exit 1
env "$@" 2>"$err"
rc=$?
cat "$err" >&2
if [ $rc -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$err"; then
  echo "test-launcher: the leak checker crashed (not a finding); running the test once more" >&2
  env "$@" 2>"$err"
  rc=$?
  cat "$err" >&2
fi
rm -f "$err"
exit $rc
