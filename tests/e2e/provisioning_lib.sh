# What a provisioning run must leave behind, shared by the POSIX and the Wine end-to-end tests.
# The caller sets APP (the program's folder as the program names it), TOOLS (the output folder as
# the program names it, with its final separator) and SEP (the separator between folder and name).

STORED_SCRIPTS=(CrearBaseDeDatos.sql CrearUser.sql Completo_En_Jqftihyjqkhz.sql Completo.sql
  DEFAULT.sql DEDODUVIZAZ.sql)
# The logs that the query tool writes into the output folder, per set.
DEFAULT_LOGS=(CrearBaseDeDatos.Log CrearUser.Log Completo_En_Jqftihyjqkhz.Log Completo.Log
  Default.Log DEDODUVIZAZ.Log user1.Log user2.Log user3.Log user4.Log user5.Log)
NAMED_LOGS=(CrearBaseDeDatosNew.Log CrearBaseDeDatosNew2.Log "${DEFAULT_LOGS[@]:1}")

add_stored_scripts() {  # add_stored_scripts FOLDER: one recognisable line in each
  local script
  for script in "${STORED_SCRIPTS[@]}"; do
    printf -- '-- stored script %s\r\n' "$script" >"$1/$script"
  done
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
  for i in 1 2 3 4 5; do echo "${TOOLS}user$i.sql|${TOOLS}user$i.Log"; done
}

# How the batch file writes a value (for the values the tests use: no double
# quote, no final backslash).
batch_value() {
  case $1 in
    *[\ \&\|\<\>^\(\)%!]*) local v=${1//%/%%}; printf '"%s"' "$v" ;;
    *) printf '%s' "$1" ;;
  esac
}

# expected_batch SET SERVER LOGIN PASSWORD: RegSQL.BAT, the values as the file writes them.
expected_batch() {
  local set=$1 run statement
  local command="SQLcmd.EXE  -S $2 -U $3  -P $4"
  printf 'NET START "SQL Server (DIDEVUR)"\r\n\r\n'
  while IFS='|' read -r input log; do
    if [ "$input" = STATEMENTS ]; then
      for statement in "EXEC SP_CONFIGURE 'USER OPTION',64" RECONFIGURE; do
        printf '%s -d MASTER -Q"%s"\r\n\r\n' "$command" "$statement"
      done
    else
      printf '%s -i "%s" -o "%s"\r\n' "$command" "$input" "$log"
    fi
  done < <(script_runs "$set")
}

# expected_record SET SERVER LOGIN PASSWORD: the stand-in's record, the values as it received them.
expected_record() {
  local set=$1 statement
  local login
  login=$(printf '[-S]\n[%s]\n[-U]\n[%s]\n[-P]\n[%s]\n' "$2" "$3" "$4")
  while IFS='|' read -r input log; do
    if [ "$input" = STATEMENTS ]; then
      for statement in "EXEC SP_CONFIGURE 'USER OPTION',64" RECONFIGURE; do
        printf '== call\n%s\n[-d]\n[MASTER]\n[-Q%s]\n' "$login" "$statement"
      done
    else
      printf '== call\n%s\n[-i]\n[%s]\n[-o]\n[%s]\n' "$login" "$input" "$log"
    fi
  done < <(script_runs "$set")
}

expect_same_bytes() {  # expect_same_bytes GOT_FILE EXPECTED_FILE WHAT
  [ -f "$1" ] || fail "$3: $1 does not exist"
  if ! cmp -s "$1" "$2"; then
    diff <(cat -A "$1") <(cat -A "$2") >&2 || true
    fail "$3 differs from what was expected (< got, > expected)"
  fi
}

expect_absent() {  # expect_absent PATH...
  local path
  for path in "$@"; do [ ! -e "$path" ] || fail "$path should have been removed"; done
}
