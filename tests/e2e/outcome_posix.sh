# What the program makes of its own run: the exit status, the run record beside the program and
# the notice of a failed run, which ends standard error (the status window's last text), with the
# real program, the stand-in query tool failing on demand and no terminal.
#
# | Run                                          | Status | Record / notice                      |
# |----------------------------------------------|--------|--------------------------------------|
# | clean                                        | 0      | every run good; no notice            |
# | login refused in one script's log            | 2      | that script and its error line;      |
# |                                              |        | notice counting it, naming the record|
# | one log not written                          | 2      | that log missing                     |
# | logs left from an earlier run, tool missing  | 2      | old logs removed, every log missing  |
# | batch killed half-way                        | 2      | batch ended from outside             |
# | instance not found                           | 2      | instance named                       |
# | /quiet, Ruta: folder missing                 | 1      | start-up error; nothing on stderr    |
# | /quiet, good run                             | 0      | nothing on stderr                    |
# | passwords that look like ordinary words      | 2      | none of them in record or stderr     |
program=$1
stand_in=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/provisioning_lib.sh"
source "$(dirname "$0")/posix_installation.sh"

record() { printf '%s' "$work/app/completar-instalacion.log"; }

expect_notice() {  # expect_notice COUNT: stderr ends with the notice of COUNT failed steps
  local notice="Han fallado $1 pasos. El detalle está en completar-instalacion.log."
  [ "$1" = 1 ] && notice="Ha fallado 1 paso. El detalle está en completar-instalacion.log."
  [ "$(tail -n 1 "$work/err.txt")" = "$notice" ] || { cat "$work/err.txt" >&2; fail "no notice: $notice"; }
}

# A clean run.
new_installation
run
check_run default "$host\\DIDEVUR" sa Xuts3813
check_record "$(record)" 0
[ "$(grep -c ': correcta' "$(record)")" = 11 ] || fail "not every run recorded as good"
! grep -q "fallado" "$work/err.txt" || fail "a notice after a clean run"
[ "$(grep -c 'resultado desconocido' "$(record)")" = 2 ] || fail "statements not recorded"
expect_contains "$(record)" "consulta $APP/CrearUser.sql, registro ${TOOLS}CrearUser.Log: correcta"

# A login refused in one script's log.
login_failed="Msg 18456, Level 14, State 1, Server $host\\DIDEVUR, Line 1|Login failed for user 'sa'."
new_installation
STAND_IN_SQLCMD_FAIL="CrearUser.sql=$login_failed" run
expect_status 2 "$status" "login refused"
check_record "$(record)" 2
error_line="Msg 18456, Level 14, State 1, Server $host\\DIDEVUR, Line 1: Login failed for user 'sa'."
expect_contains "$(record)" "consulta $APP/CrearUser.sql, registro ${TOOLS}CrearUser.Log: error: $error_line"
expect_notice 1

# One log not written.
new_installation
STAND_IN_SQLCMD_NO_LOG=user3.sql run
expect_status 2 "$status" "log not written"
check_record "$(record)" 2
expect_contains "$(record)" "registro ${TOOLS}user3.Log: falta el registro"
expect_notice 1

# Logs left from an earlier run, and the query tool missing this time.
new_installation
for log in "${DEFAULT_LOGS[@]}"; do printf 'Done.\r\n' >"$work/tools/$log"; done
mv "$work/bin/sqlcmd" "$work/sqlcmd"
PATH=/usr/bin:/bin run
mv "$work/sqlcmd" "$work/bin/sqlcmd"
expect_status 2 "$status" "old logs, no query tool"
[ "$(grep -c ': falta el registro' "$(record)")" = 11 ] || fail "an old log passed for a new one"
expect_notice 11
for log in "${DEFAULT_LOGS[@]}"; do expect_absent "$work/tools/$log"; done

# The batch killed half-way: after the run of Temp.sql nothing more runs.
new_installation
STAND_IN_SQLCMD_END_BATCH=Temp.sql run
expect_status 2 "$status" "batch killed"
check_record "$(record)" 2
expect_contains "$(record)" "paso fallido: Ejecutar RegSQL.BAT: terminó antes de tiempo, interrumpido desde fuera"
[ "$(grep -c ': correcta' "$(record)")" = 4 ] || fail "runs after the kill recorded as good"
expect_contains "$work/err.txt" "Han fallado "
expect_absent "$work/tools/RegSQL.BAT"

# The instance is not registered.
new_installation
printf 'Windows Registry Editor Version 5.00\r\n' >"$work/app/registry.reg"
run
expect_status 2 "$status" "instance not found"
check_record "$(record)" 2
expect_contains "$(record)" "paso fallido: Instancia DIDEVUR: no está instalada en este equipo"
expect_notice 1

# Unattended with a working folder that does not exist: Abort at once, nothing shown.
new_installation
status=0
(cd "$work/app" && PATH="$work/bin:$PATH" COMPLETAR_WAIT_MS=0 COMPLETAR_ON_ERROR=ignore \
  timeout 5 ./completar-instalacion /quiet "Ruta:$work/missing" >"$work/out.txt" \
  2>"$work/err.txt" </dev/null) || status=$?
expect_status 1 "$status" "/quiet with a missing folder"
check_record "$(record)" 1
expect_contains "$(record)" "línea de órdenes desatendida, Ruta: \"$work/missing\""
expect_contains "$(record)" "error de inicio, anulado: "
expect_contains "$(record)" "$work/missing/Bases.TXT"
[ ! -s "$work/err.txt" ] && [ ! -s "$work/out.txt" ] || fail "/quiet wrote: $(cat "$work/err.txt")"
expect_absent "$work/record.txt"

# Unattended, a good run.
new_installation
run --quiet
expect_status 0 "$status" "--quiet, good run"
check_record "$(record)" 0
[ ! -s "$work/err.txt" ] || fail "--quiet wrote: $(cat "$work/err.txt")"
check_job default "$host\\DIDEVUR" sa Xuts3813 RAZEVOVUZAZ

# Passwords that look like ordinary words never reach the record or standard error, also when a
# server message quotes one.
passwords=(ventas tortuga Empresa girasol manzana)
for set in default named; do
  new_installation
  printf '[Claves]\nsa=tortuga\nEhyvbkprlmtje=Empresa\nSUPERVISOR KORVANE MC=girasol\nVuvuduza=manzana\n' \
    >"$work/app/completar-instalacion.ini"
  # The default set does not use the password of the command line; it is still never shown.
  database=
  [ "$set" = named ] && database=Contabilidad
  STAND_IN_SQLCMD_FAIL="user2.sql=Msg 102, Level 15, State 1, Line 1|Incorrect syntax near 'Empresa'.;Temp.sql=Msg 15118, Level 16, State 1, Line 1|Password 'ventas' or 'tortuga' is too simple." \
    run "srv01@$database@usr@ventas@"
  expect_status 2 "$status" "passwords ($set set)"
  expect_notice 2
  expect_contains "$(record)" "Msg 102, Level 15, State 1, Line 1: Incorrect syntax near '****'."
  expect_contains "$(record)" "Password '****' or '****' is too simple."
  for password in "${passwords[@]}"; do
    ! grep -q -- "$password" "$(record)" "$work/err.txt" || fail "$password shown ($set set)"
  done
done
echo "outcome, POSIX: ok"
