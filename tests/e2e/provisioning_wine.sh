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
  rm -rf "$work/app" "$work/tools"/* "$work"/*.txt "$work/captured.bat"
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
  (cd "$work/app" && WINEPATH="$(windows_path "$work/bin")" COMPLETAR_WAIT_MS=0 \
    STAND_IN_SQLCMD_RECORD="$(windows_path "$work/record.txt")" \
    STAND_IN_SQLCMD_CAPTURE="$(windows_path "$work/captured.bat")" \
    timeout "${RUN_SECONDS:-120}" wine "$presser" --raw "${options[@]}" -- \
    "$(windows_path "$work/app")\\completar-instalacion.exe" \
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

# The outcome of each run: exit status, run record and the message.
record=$work/app/completar-instalacion.log
record_path="$(windows_path "$work/app")\\completar-instalacion.log"

new_installation
run --
check_run default "$host\\DIDEVUR" sa Xuts3813
check_record "$record" 0
[ "$(grep -c ': correcta' "$record")" = 11 ] || fail "clean run: not every run recorded as good"

login_failed="Msg 18456, Level 14, State 1, Server $host\\DIDEVUR, Line 1"
new_installation
STAND_IN_SQLCMD_FAIL="CrearUser.sql=$login_failed|Login failed for user 'sa'." \
  run --exit-status 2 --text "- CrearUser.sql: $login_failed: Login failed for user 'sa'." \
  --text "$record_path" ok --
check_record "$record" 2
expect_contains "$record" \
  "consulta ${APP}\\CrearUser.sql, registro ${TOOLS}CrearUser.Log: error: $login_failed: Login"
if [ -n "${FAILED_RUN_PICTURE:-}" ]; then
  # The same run once more, its message left on the screen for the picture, then answered.
  new_installation
  (cd "$work/app" && WINEPATH="$(windows_path "$work/bin")" COMPLETAR_WAIT_MS=0 \
    STAND_IN_SQLCMD_FAIL="CrearUser.sql=$login_failed|Login failed for user 'sa'." \
    wine "$work/app/completar-instalacion.exe" </dev/null >/dev/null 2>&1) &
  shown=$!
  box=$(timeout 60 xdotool search --sync --onlyvisible --name '^completar-instalacion$' | head -n 1)
  sleep 1  # let it paint
  eval "$(xdotool getwindowgeometry --shell "$box")"
  # The frame that Wine draws around the box lies outside the client area that X reports.
  import -window root -crop "$((WIDTH + 8))x$((HEIGHT + 30))+$((X - 4))+$((Y - 26))" +repage \
    "$FAILED_RUN_PICTURE"
  xdotool key --window "$box" Return
  wait "$shown" || true
  cp "$record" "${FAILED_RUN_PICTURE%.png}.log"
fi

new_installation
STAND_IN_SQLCMD_NO_LOG=user3.sql \
  run --exit-status 2 --text "- user3.sql: no ha dejado registro (user3.Log)" ok --
check_record "$record" 2

# Logs left from an earlier run, and no query tool this time.
new_installation
for log in "${DEFAULT_LOGS[@]}"; do printf 'Done.\r\n' >"$work/tools/$log"; done
rm "$work/bin/SQLcmd.EXE"
run --exit-status 2 --text "- CrearBaseDeDatos.sql: no ha dejado registro" ok --
cp "$stand_in" "$work/bin/SQLcmd.EXE"
[ "$(grep -c ': falta el registro' "$record")" = 11 ] || fail "an old log passed for a new one"

# The console of the batch closed half-way: cmd.exe ends with 0xC000013A after Temp.sql.
new_installation
STAND_IN_SQLCMD_END_BATCH=Temp.sql \
  run --exit-status 2 --text "Ejecutar RegSQL.BAT: termin" --text "0xC000013A" ok --
check_record "$record" 2
[ "$(grep -c ': correcta' "$record")" = 4 ] || fail "runs after the console closed recorded as good"
expect_absent "$work/tools/RegSQL.BAT"

new_installation
remove_keys
run --exit-status 2 --text "- Instancia DIDEVUR: no est" ok --
check_record "$record" 2

# Unattended: a start-up error ends the run at once with 1, and no window ever appears.
new_installation
RUN_SECONDS=5 run --no-window --exit-status 1 -- /quiet "Ruta:$(windows_path "$work/missing")"
check_record "$record" 1
expect_contains "$record" "error de inicio, anulado: "

new_installation
run --no-window -- --quiet
check_run default "$host\\DIDEVUR" sa Xuts3813
check_record "$record" 0

# Passwords that look like ordinary words are in neither the record nor the message, also where
# a server message quotes one.
new_installation
printf '[Claves]\r\nsa=tortuga\r\nEhyvbkprlmtje=Empresa\r\nSUPERVISOR KORVANE MC=girasol\r\nVuvuduza=manzana\r\n' \
  >"$work/app/completar-instalacion.ini"
passwords=(ventas tortuga Empresa girasol manzana)
not_texts=()
for password in "${passwords[@]}"; do not_texts+=(--not-text "$password"); done
STAND_IN_SQLCMD_FAIL="user2.sql=Msg 102, Level 15, State 1, Line 1|Incorrect syntax near 'Empresa'.;Temp.sql=Msg 15118, Level 16, State 1, Line 1|Password 'ventas' or 'girasol' is too simple." \
  run --exit-status 2 --text "near '****'" "${not_texts[@]}" ok -- srv01@Contabilidad@usr@ventas@
for password in "${passwords[@]}"; do
  ! grep -q -- "$password" "$record" || fail "$password in the record"
done
echo "provisioning, Windows build under Wine: ok"
