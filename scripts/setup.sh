#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Idempotent and
# quiet when everything is there; fails loudly when something cannot be installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format python3
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  libzint-dev libxlsxwriter-dev
  fonts-liberation fonts-dejavu
  zbar-tools unzip poppler-utils desktop-file-utils
  xvfb openbox xdotool
)
# Only for looking at the real program on a virtual screen (scripts/run.sh under Xvfb).
# Also for looking at the real program: screenshots of the virtual screen, and the
# accessibility bridge by which a script finds and presses the windows' controls by name
# (docs/screenshots/README.md). `scripts/setup.sh --look` installs these as well.
optional=(imagemagick python3-pyatspi at-spi2-core dbus-x11)
[ "${1:-}" = --look ] && packages+=("${optional[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get update -qq >/tmp/mercat-setup.log 2>&1; then
  cat /tmp/mercat-setup.log >&2
  echo "setup: apt-get update failed" >&2
  exit 1
fi
if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >>/tmp/mercat-setup.log 2>&1; then
  cat /tmp/mercat-setup.log >&2
  echo "setup: could not install: ${missing[*]}" >&2
  exit 1
fi
for p in "${missing[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || {
    echo "setup: package $p is still missing" >&2; exit 1; }
done
