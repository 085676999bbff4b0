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
(cd "$home" && exec env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" \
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

# The installed program on a virtual screen as a user starts it: the login dialog comes up on
# the default alias, the password is typed, and the main window opens on the database.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v openbox >/dev/null; then
  export LC_ALL=C.UTF-8
  display=":$((200 + $$ % 500))"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 1
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wmpid=$!
  sleep 1
  (cd "$home" && exec env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" \
     XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" DISPLAY="$display" \
     "$prefix/bin/mercat" >"$home/gui.log" 2>&1) &
  gpid=$!
  window_named() {
    for w in $(DISPLAY=$display xdotool search --onlyvisible --class mercat 2>/dev/null); do
      [ "$(DISPLAY=$display xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
    done
    return 1
  }
  login=""
  for _ in $(seq 1 150); do login=$(window_named "Подключение") && break; sleep 0.2; done
  if [ -n "$login" ]; then
    DISPLAY=$display xdotool windowactivate --sync "$login" >/dev/null 2>&1
    DISPLAY=$display xdotool type --delay 20 "secret"
    DISPLAY=$display xdotool key Return
    main=""
    for _ in $(seq 1 150); do main=$(window_named "Комиссионный магазин - Mercat") && break; sleep 0.2; done
    [ -n "$main" ] || fail "the installed program did not log in: $(cat "$home/gui.log")"
  else
    fail "the installed program showed no login dialog: $(cat "$home/gui.log")"
  fi
  kill -TERM $gpid 2>/dev/null; wait $gpid 2>/dev/null
  kill $wmpid $xpid 2>/dev/null; wait $wmpid $xpid 2>/dev/null
else
  echo "SKIP: no virtual screen (Xvfb, openbox, xdotool) to log in on"
fi

if [ $failures -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
echo "0 passed, 1 failed"; exit 1
