#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (windows offscreen, tests in parallel).
# A local Firebird server is started for the tests that need one and stopped afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MERCAT_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
server_started=0
if [ -x "$root/scripts/server.sh" ] && "$root/scripts/server.sh" start-test; then
  server_started=1
fi
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || status=$?
if [ "$server_started" = 1 ]; then
  "$root/scripts/server.sh" stop-test || true
fi
exit $status
