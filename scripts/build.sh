#!/usr/bin/env bash
# Configures (once) and builds the project into build/ (or $MERCAT_BUILD_DIR). Options in
# $MERCAT_CMAKE_ARGS apply to a build folder configured before as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MERCAT_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${MERCAT_BUILD_TYPE:-RelWithDebInfo} \
    ${MERCAT_CMAKE_ARGS:-} >/dev/null
elif [ -n "${MERCAT_CMAKE_ARGS:-}" ]; then
  cmake "$build" ${MERCAT_CMAKE_ARGS} >/dev/null
fi
cmake --build "$build" -- ${MERCAT_NINJA_ARGS:-}
