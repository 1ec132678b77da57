#!/usr/bin/env bash
# Builds the databases of the program folder from the SQL files beside this
# script, with Firebird's embedded engine (isql-fb and gbak, user SYSDBA,
# plain file paths, no server).
#
#   build-databases.sh template <work dir> <sample.fbk> <restored.fdb>
#       account/*.sql -> a new database -> backed up to <sample.fbk>, which is
#       restored at once into <restored.fdb> (forced writes off), the pristine
#       account set that the database tests copy
#   build-databases.sh list <work dir> <zdset template.fdb>
#       list/*.sql and ready/zdset.sql -> the account-set list database
#   build-databases.sh install <program dir> <sample.fbk> <zdset template.fdb> <ready dir>
#       makes tarvo.Fdb (restored from the template, then ready/account.sql)
#       and zdset.fdb (a copy of the list template) in <ready dir>, always as
#       the sources now make them (the tests start from these), and lays
#       copies of them into Data/ of the program folder.
#
# Install never destroys work: beside each file it keeps a stamp with the
# sources it was made from and the file's checksum as made. A file is
# (re)made only when it is missing, or when its sources changed and the file
# is still byte for byte as made; otherwise it is left alone with a note.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ISQL="${ISQL:-isql-fb}"
GBAK="${GBAK:-gbak}"
GFIX="${GFIX:-gfix}"

die() { echo "database build: $*" >&2; exit 1; }

# Quotes a text as an SQL string literal.
sql_quote() { printf "'%s'" "${1//\'/\'\'}"; }

# Runs an isql script and fails on any error: isql's exit code, and any
# error text in its output (isql does not always exit non-zero).
run_isql() {
  local script="$1" log="$2"
  shift 2
  if ! "$ISQL" -q -bail -user SYSDBA -ch UTF8 -i "$script" "$@" >"$log" 2>&1 \
     || grep -Eq 'Statement failed|SQLSTATE|^Use CONNECT or CREATE DATABASE' "$log"; then
    cat "$log" >&2
    die "isql failed on $script"
  fi
}

# create_database <db> <work dir> <name> <sql files...>: a new database made
# from the files, with the page size that account sets are restored with
# (4096), so an index whose key does not fit fails at its own statement
# (a GBK key takes 4 bytes a character: 253 characters at most, about 200
# beside an integer). The scripts run with forced writes off, which is much
# quicker; the database is switched back to forced writes at the end, as
# every database made from it must keep its data safe.
create_database() {
  local db="$1" work="$2" name="$3"
  shift 3
  rm -f "$db"
  echo "CREATE DATABASE $(sql_quote "$db") USER 'SYSDBA' PAGE_SIZE 4096 DEFAULT CHARACTER SET GBK;" \
    >"$work/$name-create.sql"
  run_isql "$work/$name-create.sql" "$work/$name-create.log"
  "$GFIX" -user SYSDBA -write async "$db" || die "gfix failed on $db"
  local f
  for f in "$@"; do
    echo "INPUT $(sql_quote "$f");"
  done >"$work/$name.sql"
  run_isql "$work/$name.sql" "$work/$name.log" "$db"
  "$GFIX" -user SYSDBA -write sync "$db" || die "gfix failed on $db"
}

checksum() { sha256sum "$1" | cut -d' ' -f1; }

build_template() {
  local work="$1" fbk="$2" restored="$3"
  mkdir -p "$work" "$(dirname "$fbk")"
  local db="$work/template.fdb"
  create_database "$db" "$work" template "$HERE"/account/*.sql
  "$GBAK" -b -user SYSDBA "$db" "$fbk.tmp" >"$work/backup.log" 2>&1 \
    || { cat "$work/backup.log" >&2; die "backup of the template failed"; }
  rm -f "$db" "$restored"
  "$GBAK" -c -p 4096 -user SYSDBA "$fbk.tmp" "$restored" >"$work/restore.log" 2>&1 \
    || { cat "$work/restore.log" >&2; rm -f "$restored"; die "the template backup does not restore"; }
  "$GFIX" -user SYSDBA -write async "$restored" || die "gfix failed on $restored"
  mv -f "$fbk.tmp" "$fbk"
}

build_list() {
  local work="$1" out="$2"
  mkdir -p "$work" "$(dirname "$out")"
  create_database "$out.tmp" "$work" list "$HERE"/list/*.sql "$HERE/ready/zdset.sql"
  mv -f "$out.tmp" "$out"
}

# install_file <target> <source id> <maker function> : makes <target> when
# it is missing or still as made from older sources.
install_file() {
  local target="$1" source_id="$2" maker="$3"
  local stamp="$target.stamp"
  if [ -e "$target" ]; then
    if [ ! -f "$stamp" ]; then
      echo "database build: note: $target was not made by the build; left as it is." >&2
      return 0
    fi
    local made_from made_sum
    read -r made_from made_sum <"$stamp" || true
    [ "$made_from" = "$source_id" ] && return 0
    if [ "$(checksum "$target")" != "$made_sum" ]; then
      echo "database build: note: $target has been used since it was made, so it keeps" \
           "its older schema. Delete it and $stamp to get a new one." >&2
      return 0
    fi
  fi
  "$maker" "$target.tmp"
  mv -f "$target.tmp" "$target"
  echo "$source_id $(checksum "$target")" >"$stamp"
}

make_account_set() {
  local out="$1"
  rm -f "$out"
  "$GBAK" -c -p 4096 -user SYSDBA "$FBK" "$out" >"$out.log" 2>&1 \
    || { cat "$out.log" >&2; rm -f "$out"; die "restore of the template failed"; }
  rm -f "$out.log"
  run_isql "$HERE/ready/account.sql" "$out.isql.log" "$out"
  rm -f "$out.isql.log"
}

make_list() {
  cp -f "$ZDSET" "$1"
}

copy_ready_account_set() { cp -f "$READY/tarvo.Fdb" "$1"; }
copy_ready_list() { cp -f "$READY/zdset.fdb" "$1"; }

# The ready copies are never opened, so they are remade whenever their
# sources change; the program folder's files may hold the user's work and
# are remade only while still as made.
install_data() {
  local program_dir="$1"
  FBK="$2"
  ZDSET="$3"
  READY="$4"
  mkdir -p "$program_dir/Data" "$READY"
  local account_id list_id
  account_id="$(cat "$FBK" "$HERE/ready/account.sql" | sha256sum | cut -d' ' -f1)"
  list_id="$(checksum "$ZDSET")"
  install_file "$READY/tarvo.Fdb" "$account_id" make_account_set
  install_file "$READY/zdset.fdb" "$list_id" make_list
  install_file "$program_dir/Data/tarvo.Fdb" "$account_id" copy_ready_account_set
  install_file "$program_dir/Data/zdset.fdb" "$list_id" copy_ready_list
}

case "${1:-}" in
  template) build_template "$2" "$3" "$4" ;;
  list)     build_list "$2" "$3" ;;
  install)  install_data "$2" "$3" "$4" "$5" ;;
  *) die "usage: $0 template|list|install ..." ;;
esac
