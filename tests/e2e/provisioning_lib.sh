# What a provisioning run must leave behind, shared by the POSIX and the Wine end-to-end tests.
# The caller sets APP (the program's folder as the program names it), TOOLS (the output folder as
# the program names it, with its final separator), SEP (the separator between folder and name),
# TOOLS_DIR (the output folder on this machine) and work (the test's folder: the stand-in's
# record.txt, captured.bat with the batch file it found, and inputs/ with the copies of the
# scripts it was given). SECRETS (the private folder of the batch file and the login scripts) is
# read from the query-tool runs.

STORED_SCRIPTS=(CrearBaseDeDatos.sql CrearUser.sql Completo_En_Jqftihyjqkhz.sql Completo.sql
  DEFAULT.sql DEDODUVIZAZ.sql)
# The logs that the query tool writes into the output folder, per set.
DEFAULT_LOGS=(CrearBaseDeDatos.Log CrearUser.Log Completo_En_Jqftihyjqkhz.Log Completo.Log
  Default.Log DEDODUVIZAZ.Log user1.Log user2.Log user3.Log user4.Log user5.Log)
NAMED_LOGS=(CrearBaseDeDatosNew.Log CrearBaseDeDatosNew2.Log "${DEFAULT_LOGS[@]:1}")

add_stored_scripts() {  # add_stored_scripts FOLDER: one recognisable line in each, as shipped
  local script
  for script in "${STORED_SCRIPTS[@]}"; do
    printf -- '-- stored script %s\r\n' "$script" >"$1/$script"
  done
}

# write_registry_file FILE TOOLS_FOLDER [LOGIN_MODE]: the POSIX build's registry with the instance
# registered (version 10.50), the client tools' folder as the registry gives it (without a final
# separator) and the login mode (1, Windows only, unless given).
write_registry_file() {
  cat >"$1" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\DIDEVUR\\MSSQLServer\\CurrentVersion]
"CurrentVersion"="10.50.1600.1"

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\100\\Tools\\Setup]
"SQLPath"="$2"

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server\\MSSQL10.DIDEVUR\\MSSQLServer]
"LoginMode"="${3:-1}"
REG
}

# The runs of the batch file as (input script, log) pairs, in order, for set "default" or "named".
script_runs() {
  local set=$1 i
  if [ "$set" = named ]; then
    echo "${APP}${SEP}CrearBaseDeDatosNew.sql|${TOOLS}CrearBaseDeDatosNew.Log"
    echo "${APP}${SEP}CrearBaseDeDatosNew2.sql|${TOOLS}CrearBaseDeDatosNew2.Log"
  else
    echo "${APP}${SEP}CrearBaseDeDatos.sql|${TOOLS}CrearBaseDeDatos.Log"
  fi
  echo "${APP}${SEP}CrearUser.sql|${TOOLS}CrearUser.Log"
  echo "${APP}${SEP}Completo_En_Jqftihyjqkhz.sql|${TOOLS}Completo_En_Jqftihyjqkhz.Log"
  echo "${APP}${SEP}Temp.sql|${TOOLS}Completo.Log"
  echo "STATEMENTS"
  echo "${APP}${SEP}Temp1.sql|${TOOLS}Default.Log"
  echo "${APP}${SEP}Temp2.sql|${TOOLS}DEDODUVIZAZ.Log"
  for i in 1 2 3 4 5; do echo "${SECRETS}user$i.sql|${TOOLS}user$i.Log"; done
}

# How the batch file writes a value (for the values the tests use: no double
# quote, no final backslash); an empty one as "".
batch_value() {
  case $1 in
    '') printf '""' ;;
    *[\ \&\|\<\>^\(\)%!]*) local v=${1//%/%%}; printf '"%s"' "$v" ;;
    *) printf '%s' "$1" ;;
  esac
}

# render_runs SET PREFIX SCRIPT_FORMAT STATEMENT_FORMAT: the batch file's query-tool runs in
# order, each printed with its format: a script run gets PREFIX, input and log, a statement run
# PREFIX and the statement.
render_runs() {
  local statement
  while IFS='|' read -r input log; do
    if [ "$input" = STATEMENTS ]; then
      for statement in "EXEC SP_CONFIGURE 'USER OPTION',64" RECONFIGURE; do
        printf "$4" "$2" "$statement"
      done
    else
      printf "$3" "$2" "$input" "$log"
    fi
  done < <(script_runs "$1")
}

# expected_batch SET SERVER LOGIN PASSWORD: RegSQL.BAT, the values as the file writes them.
expected_batch() {
  # A % of a path is written doubled, as cmd.exe reads %% as one.
  local APP=${APP//%/%%} TOOLS=${TOOLS//%/%%}
  printf 'NET START "SQL Server (DIDEVUR)"\r\n\r\n'
  render_runs "$1" "SQLcmd.EXE  -S $2 -U $3  -P $4" '%s -i "%s" -o "%s"\r\n' \
    '%s -d MASTER -Q"%s"\r\n\r\n'
}

# expected_record SET SERVER LOGIN PASSWORD: the stand-in's record, the values as it received them;
# every script run found its input script and created its log.
expected_record() {
  local login
  login=$(printf '[-S]\n[%s]\n[-U]\n[%s]\n[-P]\n[%s]' "$2" "$3" "$4")
  render_runs "$1" "$login" '== call\n%s\n[-i]\n[%s]\n[-o]\n[%s]\ninput: exists\nlog: created\n' \
    '== call\n%s\n[-d]\n[MASTER]\n[-Q%s]\n'
}

# expected_net LOGIN_MODE_BEFORE: the stand-in NET's record of a run. Unless the instance was in
# mixed mode already, the service stage stops the service (and waits for it) before its start;
# the batch file starts it again.
expected_net() {
  [ "$1" = 2 ] || printf '== net\n[STOP]\n[SQL Server (DIDEVUR)]\n'
  printf '== net\n[START]\n[SQL Server (DIDEVUR)]\n%.0s' 1 2
}

# check_job SET SERVER LOGIN PASSWORD NAME: what every finished run leaves (values as typed): the
# query-tool runs as the tool received them, the batch file as the stand-in kept it (in the code
# page that cmd.exe reads it with), the logs, the scripts the tool was given, and no batch file or
# login script left behind.
check_job() {
  local set=$1 name=$5 log
  SECRETS=$(secrets_folder)
  [ -n "$SECRETS" ] && [ "$SECRETS" != "$TOOLS" ] || fail "login scripts not in a private folder"
  expected_record "$set" "$2" "$3" "$4" >"$work/expected-record.txt"
  expect_same_bytes "$work/record.txt" "$work/expected-record.txt" "query-tool runs ($set set)"
  expected_batch "$set" "$(batch_value "$2")" "$(batch_value "$3")" "$(batch_value "$4")" |
    iconv -f UTF-8 -t CP850 >"$work/expected.bat"
  expect_same_bytes "$work/captured.bat" "$work/expected.bat" "RegSQL.BAT ($set set)"
  local logs=("${DEFAULT_LOGS[@]}")
  [ "$set" = named ] && logs=("${NAMED_LOGS[@]}")
  for log in "${logs[@]}"; do expect_contains "$TOOLS_DIR/$log" "sqlcmd stand-in"; done
  expect_contains "$work/inputs/Temp.sql" "USE $name"
  expect_contains "$work/inputs/Temp.sql" "-- stored script Completo.sql"
  expect_contains "$work/inputs/user1.sql" "CREATE LOGIN [$name]"
  expect_absent "$TOOLS_DIR/RegSQL.BAT" "$TOOLS_DIR"/user?.sql
  case $SECRETS in /*) expect_absent "$SECRETS" ;; esac
}

# The folder, with its final separator, of the login scripts that the query tool ran.
secrets_folder() {
  sed -n 's/^\[\(.*\)user1\.sql\]\r\{0,1\}$/\1/p' "$work/record.txt" | head -n 1
}

expect_same_bytes() {  # expect_same_bytes GOT_FILE EXPECTED_FILE WHAT
  [ -f "$1" ] || fail "$3: $1 does not exist"
  if ! cmp -s "$1" "$2"; then
    # Line ends shown, text left as it is (a mangled letter shows as the letter it became).
    diff <(sed 's/\r$/\\r/; s/$/$/' "$1") <(sed 's/\r$/\\r/; s/$/$/' "$2") >&2 || true
    fail "$3 differs from what was expected (< got, > expected)"
  fi
}

expect_absent() {  # expect_absent PATH...
  local path
  for path in "$@"; do [ ! -e "$path" ] || fail "$path should have been removed"; done
}

# check_record FILE STATUS: the run record holds one run, from its header to its exit status.
check_record() {
  [ "$(grep -c '^== 20' "$1")" = 1 ] || fail "not one header in the record $1"
  head -n 1 "$1" | grep -q '^== 20[0-9-]* [0-9:]* completar-instalacion 1\.' ||
    fail "header: $(head -n 1 "$1")"
  [ "$(tail -n 1 "$1" | tr -d '\r')" = "== fin, estado de salida $2" ] ||
    fail "closing line: $(tail -n 1 "$1")"
}
