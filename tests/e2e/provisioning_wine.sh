# The whole job of the Windows build under Wine: the instance registered with `wine reg add`, the
# stand-in query tool as SQLcmd.EXE on Wine's PATH, Wine's own cmd.exe running RegSQL.BAT, the
# status window on the virtual display. Needs the booted test prefix (scripts/wine-env.sh).
#   provisioning_wine.sh PROGRAM.exe SQLcmd.EXE dialog_presser.exe
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/provisioning_lib.sh"
program=$1
stand_in=$2
presser=$3

work=$(mktemp -d)
key='HKLM\SOFTWARE\Microsoft\Microsoft SQL Server'
quiet_wine() { wine "$@" </dev/null >/dev/null 2>&1; }
remove_keys() {
  local sub
  for sub in DIDEVUR 100 MSSQL10.DIDEVUR; do quiet_wine reg delete "$key\\$sub" /f || true; done
}
trap 'remove_keys; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

mkdir "$work/bin" "$work/tools"
cp "$stand_in" "$work/bin/SQLcmd.EXE"
# GetComputerNameA: the host name without its domain, upper-cased, at most 15 characters.
host=$(uname -n)
host=${host%%.*}
host=${host^^}
host=${host:0:15}

APP=$(windows_path "$work/app")
TOOLS="$(windows_path "$work/tools")\\"
SEP='\'

new_installation() {
  rm -rf "$work/app" "$work/tools"/* "$work"/*.txt
  mkdir "$work/app"
  cp "$program" "$(dirname "$program")/completar-instalacion.ini" "$work/app/"
  add_stored_scripts "$work/app"
  remove_keys
  quiet_wine reg add "$key\\DIDEVUR\\MSSQLServer\\CurrentVersion" /v CurrentVersion /t REG_SZ \
    /d 10.0.1600.22 /f
  # The registry gives the tools folder without a final separator.
  quiet_wine reg add "$key\\100\\Tools\\Setup" /v SQLPath /t REG_SZ \
    /d "$(windows_path "$work/tools")" /f
  quiet_wine reg add "$key\\MSSQL10.DIDEVUR\\MSSQLServer" /v LoginMode /t REG_SZ /d 1 /f
}

# run [PRESSER-OPTION...] -- ARGUMENT...: the program in its folder under the dialog presser, with
# the argument text as written; the presser fails the run on any unexpected box or status.
run() {
  local options=()
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  (cd "$work/app" && WINEPATH="$(windows_path "$work/bin")" COMPLETAR_WAIT_MS=${WAIT_MS:-0} \
    STAND_IN_SQLCMD_RECORD="$(windows_path "$work/record.txt")" \
    STAND_IN_SQLCMD_CAPTURE="${TOOLS}RegSQL.BAT" \
    wine "$presser" --raw "${options[@]}" -- "$(windows_path "$work/app")\\completar-instalacion.exe" \
    "$@" </dev/null >"$work/presser.txt" 2>&1) ||
    { cat "$work/presser.txt" >&2; fail "run ${options[*]} -- $*"; }
}

login_mode() {
  LC_ALL=C wine reg query "$key\\MSSQL10.DIDEVUR\\MSSQLServer" /v LoginMode 2>/dev/null |
    tr -d '\r' | awk '/LoginMode/ {print $3}'
}

check_run() {  # check_run SET SERVER LOGIN PASSWORD [NAME] (values as typed)
  check_job "$1" "$2" "$3" "$4" "${5:-RAZEVOVUZAZ}"
  [ "$(login_mode)" = 2 ] || fail "LoginMode is '$(login_mode)', expected 2"
}

new_installation
run --
check_run default "$host\\DIDEVUR" sa Xuts3813
expect_contains "$work/app/Bases.TXT" "RAZEVOVUZAZ"

new_installation
run -- srv01@Empresa1@usr@pw@
check_run named srv01 usr pw Empresa1

# Hostile values reach the query tool whole, and cmd.exe runs nothing else.
new_installation
run -- 'srv|more@Empresa1@%PATH%@p w&echo x>pwned.txt@'
check_run named 'srv|more' '%PATH%' 'p w&echo x>pwned.txt' Empresa1
expect_absent "$work/app/pwned.txt" "$work/tools/pwned.txt"

# A value that cannot be written safely: the error message, Abort, and nothing done.
new_installation
run --exit-status 1 --text "La clave de SQL contiene comillas dobles" abort \
  -- 'srv@Empresa1@usr@bad"pass@'
expect_absent "$work/record.txt" "$work/tools/RegSQL.BAT"
[ "$(login_mode)" = 1 ] || fail "LoginMode changed although the run was refused"

# A % in the tools folder (here a second name of it): the batch file still runs.
ln -s tools "$work/tools 100%"
new_installation
quiet_wine reg add "$key\\100\\Tools\\Setup" /v SQLPath /t REG_SZ \
  /d "$(windows_path "$work/tools 100%")" /f
TOOLS="$(windows_path "$work/tools 100%")\\" run --
TOOLS="$(windows_path "$work/tools 100%")\\" check_run default "$host\\DIDEVUR" sa Xuts3813

# The path form in quotes, as launchers write a path with blanks.
new_installation
run -- "\"Ruta:$APP\""
check_run default "$host\\DIDEVUR" sa Xuts3813
expect_contains "$work/app/Bases.TXT" "RAZEVOVUZAZ"

# The pause after the batch run keeps the status window answering.
new_installation
WAIT_MS=3000 run --answering CompletarInstalacionEstado --
check_run default "$host\\DIDEVUR" sa Xuts3813
echo "provisioning, Windows build under Wine: ok"
