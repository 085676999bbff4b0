#!/usr/bin/env bash
# A Firebird 3 server: the shop's own server for several workstations, and a private one that
# the tests use.
#
#   server.sh start-test   start a private test server on 127.0.0.1 on a free port (3057 up),
#                          with its own configuration and security database and a SYSDBA
#                          password made up for this run; its connection details go to
#                          $MERCAT_TEST_SERVER_INFO (default: <build dir>/test-server.env,
#                          the build dir being $MERCAT_BUILD_DIR or build/)
#   server.sh stop-test    stop it and remove its files
#   server.sh start|stop|status   the system's Firebird service (docs/deployment.md)
#   server.sh set-password        set the SYSDBA password of the system's server (read from
#                                 standard input, never from the command line)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${MERCAT_BUILD_DIR:-$root/build}
info=${MERCAT_TEST_SERVER_INFO:-$build/test-server.env}
state=$(dirname "$info")/test-server

server_bin=/usr/sbin/firebird
fb_root=/usr/lib/x86_64-linux-gnu/firebird/3.0
system_security_db=/var/lib/firebird/3.0/system/security3.fdb

die() {
  echo "server.sh: $*" >&2
  exit 1
}

port_is_free() {
  local port=$1
  if command -v ss >/dev/null; then
    [ -z "$(ss -Hltn "sport = :$port" 2>/dev/null)" ]
  else
    ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
  fi
}

# Whether process $1 listens on port $2.
listens_on() {
  local pid=$1 port=$2
  if command -v ss >/dev/null; then
    ss -Hltnp "sport = :$port" 2>/dev/null | grep -q "pid=$pid,"
  else
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
  fi
}

test_server_pid() {
  [ -f "$state/pid" ] || return 1
  local pid
  pid=$(cat "$state/pid")
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 1
  # Only our own server: a pid file left behind may name an unrelated process by now.
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$server_bin" ] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$state/root" || return 1
  echo "$pid"
}

start_test() {
  [ -x "$server_bin" ] || die "no Firebird server here ($server_bin; Debian package firebird3.0-server)"
  command -v isql-fb >/dev/null || die "isql-fb is missing (Debian package firebird3.0-utils)"
  if test_server_pid >/dev/null && [ -f "$info" ]; then
    echo "server.sh: test server already running ($(grep PORT= "$info"))"
    return 0
  fi
  stop_test_quietly
  mkdir -p "$state/root" "$state/lock" "$state/databases"
  chmod 700 "$state"
  for f in firebird.msg intl plugins UDF lib plugins.conf; do
    [ -e "$fb_root/$f" ] && ln -sfn "$fb_root/$f" "$state/root/$f"
  done
  local password
  password=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
  printf 'security.db = %s\n' "$state/security3.fdb" >"$state/root/databases.conf"

  local port pid started=0
  for port in $(seq 3057 3156); do
    port_is_free "$port" || continue
    cat >"$state/root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $state/security3.fdb
ServerMode = Super
UdfAccess = None
EOF
    if [ ! -f "$state/security3.fdb" ]; then
      # A security database of its own with the password of this run (given on standard
      # input, so that it shows in no process list).
      if ! printf "create database '%s';\ncreate user SYSDBA password '%s' using plugin Srp;\ncommit;\n" \
        "$state/security3.fdb" "$password" |
        FIREBIRD=$state/root FIREBIRD_LOCK=$state/lock isql-fb -q -user SYSDBA \
          >"$state/isql.log" 2>&1; then
        cat "$state/isql.log" >&2
        die "could not make the test security database"
      fi
    fi
    FIREBIRD=$state/root FIREBIRD_LOCK=$state/lock setsid "$server_bin" \
      </dev/null >"$state/server.log" 2>&1 &
    pid=$!
    echo "$pid" >"$state/pid"
    for _ in $(seq 1 100); do
      if listens_on "$pid" "$port"; then
        started=1
        break
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    [ "$started" = 1 ] && break
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$started" != 1 ]; then
    cat "$state/server.log" >&2 2>/dev/null || true
    rm -f "$state/pid"
    die "the test server did not start"
  fi
  umask 077
  cat >"$info.tmp" <<EOF
MERCAT_TEST_SERVER_HOST=127.0.0.1
MERCAT_TEST_SERVER_PORT=$port
MERCAT_TEST_SERVER_USER=SYSDBA
MERCAT_TEST_SERVER_PASSWORD=$password
MERCAT_TEST_SERVER_DIR=$state/databases
MERCAT_TEST_SERVER_PID=$pid
EOF
  mv "$info.tmp" "$info"
  echo "server.sh: test server on 127.0.0.1/$port (details in $info)"
}

stop_test_quietly() {
  local pid
  if pid=$(test_server_pid); then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$info" "$info.tmp"
  rm -rf "$state"
}

stop_test() {
  stop_test_quietly
  echo "server.sh: test server stopped"
}

# The system's server, run as the firebird user by its own service scripts.
system_service() {
  local action=$1
  [ -x "$server_bin" ] || die "no Firebird server here: install it with scripts/setup.sh"
  if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
    systemctl "$action" firebird3.0
  elif [ -x /etc/init.d/firebird3.0 ]; then
    /etc/init.d/firebird3.0 "$action"
  else
    die "no service script for Firebird found"
  fi
}

set_password() {
  [ -f "$system_security_db" ] || die "no security database at $system_security_db"
  if pidof firebird >/dev/null 2>&1 || pidof fbguard >/dev/null 2>&1; then
    die "stop the server first (server.sh stop)"
  fi
  local password
  if [ -t 0 ]; then
    read -r -s -p "New SYSDBA password: " password
    echo
  else
    IFS= read -r password
  fi
  [ -n "$password" ] || die "empty password"
  # A quote in the password is doubled, as SQL wants it.
  password=${password//\'/\'\'}
  printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
    runuser -u firebird -- isql-fb -q -user SYSDBA "$system_security_db"
  echo "server.sh: SYSDBA password set"
}

case "${1:-}" in
start-test) start_test ;;
stop-test) stop_test ;;
start | stop | status) system_service "$1" ;;
set-password) set_password ;;
*)
  echo "usage: server.sh start-test|stop-test|start|stop|status|set-password" >&2
  exit 2
  ;;
esac
