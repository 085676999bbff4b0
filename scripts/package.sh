#!/usr/bin/env bash
# Builds the Debian package of the program into build-package/ (mercat_<version>_<arch>.deb):
# a release build of the program and its update tool, installed under /usr by CPack with the
# dependencies read from the libraries they link.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MERCAT_PACKAGE_DIR:-$root/build-package}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMERCAT_BUILD_TESTS=OFF -DMERCAT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target mercat ziviredid vxres_rcc package_doc
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/mercat_*.deb | head -1)
echo "package: $deb"
if command -v lintian >/dev/null; then
  lintian --no-tag-display-limit "$deb" || true
fi
