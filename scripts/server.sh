#!/usr/bin/env bash
# A Firebird 3 server: the shop's own server for several workstations, and a private one that
# the tests use. docs/deployment.md walks through the shop's set-up step by step.
#
# The shop's server (run as root on the machine that keeps the database):
#   server.sh setup            install Debian's Firebird server, require wire encryption and
#                              Srp logins, listen on $MERCAT_SERVER_LISTEN (default: keep the
#                              package's localhost), start it, create the shop database and
#                              print the alias entry a workstation adds; safe to run again
#   server.sh create-database  create the shop database from data/sql through the server (so
#                              that the server owns the file); nothing when it is there already
#   server.sh add-user NAME    a staff login with the role SELLER (its password read from
#                              standard input); a login already there gets the new password
#   server.sh alias [HOST]     print the alias entry of aliases.ini for the workstations
#   server.sh backup [FILE]    back the shop database up through the server's services (gbak's
#                              format; for a nightly cron job), by default into Debian's
#                              /var/lib/firebird/3.0/backup/mercat-<date>.fbk on the server
#   server.sh restore FILE [--replace]   restore a backup into a new file beside the shop
#                              database and check it; with --replace (on the server's machine)
#                              it then takes the shop database's place, the old file kept
#   server.sh start|stop|status   the system's Firebird service
#   server.sh set-password     set the SYSDBA password of the system's server (read from
#                              standard input, never from the command line)
#
# create-database, add-user, backup and restore talk to the server $MERCAT_SERVER (host or host/port, default
# localhost) about the database $MERCAT_SERVER_DATABASE (default
# /var/lib/firebird/3.0/data/mercat.fdb) as SYSDBA, whose password they take from
# $ISC_PASSWORD or, for root, from Debian's /etc/firebird/3.0/SYSDBA.password.
#
# The tests' server:
#   server.sh start-test   start a private test server on 127.0.0.1 on a free port (3057 up),
#                          with its own configuration and security database and a SYSDBA
#                          password made up for this run; its connection details go to
#                          $MERCAT_TEST_SERVER_INFO (default: <build dir>/test-server.env,
#                          the build dir being $MERCAT_BUILD_DIR or build/)
#   server.sh stop-test    stop it and remove its files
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

fb_conf_dir=/etc/firebird/3.0
sysdba_file=$fb_conf_dir/SYSDBA.password
shop_server=${MERCAT_SERVER:-localhost}
shop_database=${MERCAT_SERVER_DATABASE:-/var/lib/firebird/3.0/data/mercat.fdb}
# The short name of the shop database in databases.conf, which the workstations' aliases use.
shop_alias=mercat

# The database scripts: the repository's, else those the program's package installs.
sql_dir() {
  local dir=${MERCAT_SQL_DIR:-}
  if [ -z "$dir" ]; then
    dir=$root/data/sql
    [ -f "$dir/010_tables.sql" ] || dir=/usr/share/mercat/sql
  fi
  [ -f "$dir/010_tables.sql" ] || die "no database scripts in $dir (set MERCAT_SQL_DIR)"
  echo "$dir"
}

# The firebird.conf settings of every server of the shop, the tests' one included: only
# encrypted connections, logins checked by Srp.
shop_settings() {
  printf 'WireCrypt = Required\nAuthServer = Srp\n'
}

# Sets "NAME = VALUE" in a Firebird configuration file, replacing the active line of that name
# or adding one; returns 1 when the file already said so.
conf_set() {
  local file=$1 name=$2 value=$3 current
  current=$(sed -nE "s/^[[:space:]]*$name[[:space:]]*=[[:space:]]*(.*[^[:space:]])[[:space:]]*$/\1/p" "$file" | tail -n 1)
  [ "$current" = "$value" ] && return 1
  if grep -qE "^[[:space:]]*$name[[:space:]]*=" "$file"; then
    sed -i -E "s|^[[:space:]]*$name[[:space:]]*=.*|$name = $value|" "$file"
  else
    printf '%s = %s\n' "$name" "$value" >>"$file"
  fi
}

# Comments an active setting out (the server's default applies); returns 1 when there is none.
conf_unset() {
  local file=$1 name=$2
  grep -qE "^[[:space:]]*$name[[:space:]]*=" "$file" || return 1
  sed -i -E "s|^([[:space:]]*$name[[:space:]]*=.*)|#\1|" "$file"
}

# SYSDBA's login for isql-fb, in the environment (never on a command line): $ISC_PASSWORD when
# set, else the password Debian's package keeps for root in SYSDBA.password.
sysdba_login() {
  export ISC_USER=${ISC_USER:-SYSDBA}
  [ -n "${ISC_PASSWORD:-}" ] && return 0
  [ -r "$sysdba_file" ] ||
    die "no SYSDBA password: set ISC_PASSWORD, or run as root where $sysdba_file is kept"
  local password
  # A shell fragment of root's, read the way Debian's own scripts read it.
  password=$(
    unset ISC_PASSWORD
    . "$sysdba_file"
    printf '%s' "${ISC_PASSWORD:-}"
  )
  [ -n "$password" ] || die "$sysdba_file holds no SYSDBA password (set one: server.sh set-password)"
  export ISC_PASSWORD=$password
}

# Runs the SQL of standard input through isql-fb; stops at the first error and prints it.
run_isql() {
  local log status=0
  log=$(mktemp)
  isql-fb -q -bail -ch UTF8 "$@" >"$log" 2>&1 || status=$?
  if [ "$status" != 0 ] || grep -q '^Statement failed' "$log"; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

# A text as an SQL string literal.
quote_sql() {
  local text=$1
  printf "'%s'" "${text//\'/\'\'}"
}

create_database() {
  command -v isql-fb >/dev/null || die "isql-fb is missing (Debian package firebird3.0-utils)"
  sysdba_login
  local target="$shop_server:$shop_database" scripts log
  scripts=$(sql_dir)
  log=$(mktemp)
  if echo "select 'VERSION=' || VERSION from R_VERSION;" |
    isql-fb -q -bail -ch UTF8 "$target" >"$log" 2>&1 && ! grep -q '^Statement failed' "$log"; then
    echo "server.sh: the shop database $target is there already ($(grep -o 'VERSION=[^ ]*' "$log" | head -n 1))"
    rm -f "$log"
    return 0
  fi
  if ! grep -qiE 'No such file|I/O error during "open"' "$log"; then
    cat "$log" >&2
    rm -f "$log"
    die "cannot reach the shop database $target (the text above says why)"
  fi
  rm -f "$log"
  echo "server.sh: creating the shop database $target from $scripts"
  if ! {
    printf 'create database %s page_size 8192 default character set UTF8;\n' "$(quote_sql "$target")"
    for f in "$scripts"/[0-9]*.sql; do
      printf 'input %s;\n' "$(quote_sql "$f")"
    done
    printf 'commit;\n'
  } | run_isql; then
    die "could not create the shop database $target (see above); remove the half-made file on the server before trying again"
  fi
  echo "server.sh: shop database created"
}

add_user() {
  local name=${1:-}
  [[ "$name" =~ ^[A-Za-z][A-Za-z0-9_]{0,30}$ ]] ||
    die "a user name is a letter followed by up to 30 letters, digits or underscores"
  name=${name^^}
  [ "$name" != SYSDBA ] || die "SYSDBA is the administrator's, not a staff login"
  command -v isql-fb >/dev/null || die "isql-fb is missing (Debian package firebird3.0-utils)"
  local password again
  if [ -t 0 ]; then
    read -r -s -p "Password for $name: " password
    echo
    read -r -s -p "Once more: " again
    echo
    [ "$password" = "$again" ] || die "the two passwords differ"
  else
    IFS= read -r password || true
  fi
  [ ${#password} -ge 8 ] || die "the password must have at least 8 characters"
  sysdba_login
  if ! printf 'create or alter user %s password %s using plugin Srp;\ncommit;\ngrant SELLER to %s;\ncommit;\n' \
    "$name" "$(quote_sql "$password")" "$name" | run_isql "$shop_server:$shop_database"; then
    die "could not make the login $name (see above)"
  fi
  echo "server.sh: $name logs in with the role SELLER"
}

print_alias() {
  local host=${1:-${MERCAT_SERVER_LISTEN:-$(hostname -f 2>/dev/null || hostname)}}
  local port=${MERCAT_SERVER_PORT:-3050} where
  [ "$host" != "*" ] && [ "$host" != all ] || host=$(hostname -f 2>/dev/null || hostname)
  where=$host
  [ "$port" = 3050 ] || where="$host/$port"
  cat <<EOF
; Add this to ~/.config/Mercat/aliases.ini (or /etc/xdg/Mercat/aliases.ini for every user of
; a workstation), with the staff login of server.sh add-user as USER NAME:
[Магазин на сервере]
DRIVER=INTRBASE
SERVER NAME=$where:$shop_alias
USER NAME=
ROLE NAME=SELLER
EOF
}

# gbak through the server's service manager, SYSDBA's login in the environment.
run_gbak() {
  command -v gbak >/dev/null || die "gbak is missing (Debian package firebird3.0-utils)"
  local log status=0
  log=$(mktemp)
  gbak "$@" -se "$shop_server:service_mgr" >"$log" 2>&1 || status=$?
  if [ "$status" != 0 ] || grep -q 'ERROR' "$log"; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

backup() {
  sysdba_login
  local file=${1:-/var/lib/firebird/3.0/backup/$(basename "$shop_database" .fdb)-$(date +%Y-%m-%d).fbk}
  run_gbak -b "$shop_database" "$file" ||
    die "the backup of $shop_server:$shop_database into $file failed (see above)"
  echo "server.sh: $shop_server:$shop_database backed up into $file (on the server's machine)"
}

# Whether a database answers as the shop's: its version record and every table readable.
check_shop_database() {
  local target=$1 log
  log=$(mktemp)
  if ! printf "select 'CHECK=' || DBCODE || ' ' || VERSION from R_VERSION;\nselect count(*) from CLIENT;\nselect count(*) from GOOD;\nselect count(*) from MOVING;\nselect count(*) from PRICE;\nselect count(*) from STOCK;\n" |
    isql-fb -q -bail -ch UTF8 "$target" >"$log" 2>&1 || grep -q '^Statement failed' "$log" ||
    ! grep -q 'CHECK=MERCAT ' "$log"; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

restore() {
  local file=${1:-} mode=${2:-}
  [ -n "$file" ] || die "usage: server.sh restore FILE [--replace]"
  [ -z "$mode" ] || [ "$mode" = --replace ] || die "usage: server.sh restore FILE [--replace]"
  sysdba_login
  local restored
  restored="${shop_database%.fdb}-restored-$(date +%Y%m%d-%H%M%S)-$$.fdb"
  run_gbak -c "$file" "$restored" || die "the restore of $file failed (see above); nothing was replaced"
  check_shop_database "$shop_server:$restored" ||
    die "the restored database $restored does not answer as the shop's (see above); nothing was replaced"
  echo "server.sh: $file restored into $restored and checked"
  if [ "$mode" != --replace ]; then
    echo "server.sh: the shop database is unchanged; run again with --replace to put the copy in its place"
    return 0
  fi
  [ -f "$shop_database" ] && [ -w "$(dirname "$shop_database")" ] ||
    die "--replace works on the server's machine, as root or the server's user"
  # Every workstation is put out first; the old file is kept beside the new one.
  local old="${shop_database%.fdb}-before-restore-$(date +%Y%m%d-%H%M%S)-$$.fdb"
  if [ -f "$shop_database" ]; then
    gfix -shut full -force 0 "$shop_server:$shop_database" >/dev/null 2>&1 ||
      die "could not close the shop database for the workstations; nothing was replaced"
    mv "$shop_database" "$old"
  fi
  mv "$restored" "$shop_database"
  check_shop_database "$shop_server:$shop_database" ||
    die "the database in place does not answer (the old one is $old)"
  echo "server.sh: the restored copy is the shop database now; the old one is $old"
}

# Whether the system's server answers on its port.
system_server_listens() {
  (exec 3<>"/dev/tcp/127.0.0.1/${MERCAT_SERVER_PORT:-3050}") 2>/dev/null
}

setup() {
  [ "$(id -u)" = 0 ] ||
    die "setup changes the system's Firebird server: run it as root (sudo scripts/server.sh setup)"
  if [ -x "$root/scripts/setup.sh" ]; then
    "$root/scripts/setup.sh" || die "the packages could not be installed (see above)"
  fi
  [ -x "$server_bin" ] || die "no Firebird server here ($server_bin; Debian package firebird3.0-server)"
  local conf=$fb_conf_dir/firebird.conf changed=0 line
  [ -f "$conf" ] || die "no $conf: is Debian's firebird3.0-server installed?"
  while IFS= read -r line; do
    if conf_set "$conf" "${line%% = *}" "${line#* = }"; then changed=1; fi
  done < <(shop_settings)
  if [ -n "${MERCAT_SERVER_PORT:-}" ]; then
    [[ "$MERCAT_SERVER_PORT" =~ ^[0-9]{2,5}$ ]] || die "MERCAT_SERVER_PORT is no port number"
    if conf_set "$conf" RemoteServicePort "$MERCAT_SERVER_PORT"; then changed=1; fi
  fi
  case "${MERCAT_SERVER_LISTEN:-}" in
  "") ;;
  "*" | all)
    if conf_unset "$conf" RemoteBindAddress; then changed=1; fi
    ;;
  *)
    [[ "$MERCAT_SERVER_LISTEN" =~ ^[A-Za-z0-9.:-]+$ ]] || die "MERCAT_SERVER_LISTEN is no address"
    if conf_set "$conf" RemoteBindAddress "$MERCAT_SERVER_LISTEN"; then changed=1; fi
    ;;
  esac
  local listen
  listen=$(sed -nE 's/^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*//p' "$conf" | tail -n 1)
  echo "server.sh: $conf: wire encryption required, Srp logins, listening on ${listen:-every address}"
  local dbconf=$fb_conf_dir/databases.conf
  if ! grep -qE "^[[:space:]]*$shop_alias[[:space:]]*=" "$dbconf"; then
    printf '%s = %s\n' "$shop_alias" "$shop_database" >>"$dbconf"
    changed=1
  fi
  grep -qE "^[[:space:]]*$shop_alias[[:space:]]*=[[:space:]]*$shop_database[[:space:]]*$" "$dbconf" ||
    die "$dbconf names another file for $shop_alias; correct it or set MERCAT_SERVER_DATABASE to it"
  install -d -o firebird -g firebird -m 0770 "$(dirname "$shop_database")"
  if system_server_listens && [ "$changed" = 1 ]; then
    echo "server.sh: restarting the server for its new settings"
    system_service stop >/dev/null || true
    local i
    for i in $(seq 1 100); do
      system_server_listens || break
      sleep 0.1
    done
  fi
  if ! system_server_listens; then
    system_service start || die "the server did not start"
    local i
    for i in $(seq 1 100); do
      system_server_listens && break
      sleep 0.1
    done
    system_server_listens ||
      die "the server started but does not answer on port ${MERCAT_SERVER_PORT:-3050}"
  fi
  echo "server.sh: the server runs"
  shop_server=${MERCAT_SERVER:-localhost/${MERCAT_SERVER_PORT:-3050}}
  create_database
  echo
  print_alias
  echo
  echo "server.sh: give every cashier a login of their own: sudo scripts/server.sh add-user NAME"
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
$(shop_settings)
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
    # Neither systemd nor the package's service script: the guard run as the firebird user,
    # as the package's unit does it.
    case "$action" in
    start)
      pidof fbguard >/dev/null && return 0
      install -d -o firebird -g firebird /run/firebird3.0
      runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile /run/firebird3.0/firebird.pid
      ;;
    stop)
      local pid
      for pid in $(pidof fbguard) $(pidof firebird); do kill "$pid" 2>/dev/null || true; done
      ;;
    status) pidof firebird >/dev/null ;;
    esac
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
  # Debian's maintenance scripts (and create-database, add-user) read it from there.
  if [ -f "$sysdba_file" ]; then
    local escaped=${password//\'\'/\'}
    escaped=${escaped//\\/\\\\}
    escaped=${escaped//\"/\\\"}
    escaped=${escaped//\$/\\\$}
    escaped=${escaped//\`/\\\`}
    grep -v '^ISC_PASSWORD=' "$sysdba_file" >"$sysdba_file.new"
    printf 'ISC_PASSWORD="%s"\n' "$escaped" >>"$sysdba_file.new"
    chmod 0600 "$sysdba_file.new"
    mv "$sysdba_file.new" "$sysdba_file"
  fi
  echo "server.sh: SYSDBA password set"
}

case "${1:-}" in
setup) setup ;;
create-database) create_database ;;
add-user) add_user "${2:-}" ;;
alias) print_alias "${2:-}" ;;
backup) backup "${2:-}" ;;
restore) restore "${2:-}" "${3:-}" ;;
start-test) start_test ;;
stop-test) stop_test ;;
start | stop | status) system_service "$1" ;;
set-password) set_password ;;
*)
  echo "usage: server.sh setup|create-database|add-user NAME|alias [HOST]|backup [FILE]|restore FILE [--replace]|start|stop|status|set-password|start-test|stop-test" >&2
  exit 2
  ;;
esac
