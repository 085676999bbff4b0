#!/usr/bin/env bash
# Sets up, builds and starts the program (on the embedded default database, created on
# first start, unless another alias is chosen in the login dialog).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
exec "${MERCAT_BUILD_DIR:-$root/build}/bin/mercat" "$@"
