#!/usr/bin/env bash
# check-install.sh BUILD PREFIX VERSION: installs the build into PREFIX and checks it.
set -uo pipefail
build=$1 prefix=$2 version=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

for f in bin/mercat bin/ziviredid share/mercat/vxres.rcc share/mercat/changes.txt \
         share/applications/mercat.desktop share/icons/hicolor/scalable/apps/mercat.svg \
         share/doc/mercat/changelog.gz share/doc/mercat/copyright; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
ls "$prefix"/share/mercat/sql/*.sql >/dev/null 2>&1 || fail "missing the database scripts"
[ -z "$(find "$prefix" -name 'tst_*' -o -name 'mercat-bench-*')" ] || fail "tests or benchmarks installed"

out=$("$prefix/bin/mercat" --version) || fail "--version failed"
case "$out" in "Mercat $version"*) ;; *) fail "--version printed '$out'" ;; esac

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/mercat.desktop" || fail "desktop entry"
else
  echo "SKIP: desktop-file-validate is not installed"
fi

# The installed program, away from the build and source trees, makes its default database
# from the scripts it carries and offers the login; then it is asked to end.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
(cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" \
   XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
   "$prefix/bin/mercat" >"$home/out.log" 2>&1) &
pid=$!
db="$home/data/Mercat/mercat.fdb"
for _ in $(seq 1 300); do
  [ -s "$db" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
sleep 0.5
if kill -0 $pid 2>/dev/null; then
  kill -TERM $pid
  wait $pid 2>/dev/null
else
  fail "the installed program ended by itself: $(cat "$home/out.log")"
fi
[ -s "$db" ] || fail "the installed program made no database"
grep -q '^\[Mercat\]' "$home/config/Mercat/aliases.ini" 2>/dev/null || fail "no default alias"

if [ $failures -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed"; exit 1
