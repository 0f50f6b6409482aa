# Faults during the provisioning sequence, with the real program, no terminal and a blank command
# line (the default set):
#
# | Fault                                         | What the program must do                      |
# |-----------------------------------------------|-----------------------------------------------|
# | registry file is a folder, or a device        | instance not found: no registry write, no     |
# | (/dev/full), or random bytes                  | service start, no batch file; the file keeps  |
# |                                               | its bytes; a device is not read for ever      |
# | registry file cannot be replaced (a folder or | the old file survives whole; the run goes on  |
# | a link to /dev/full where its temporary goes) |                                               |
# | stored script missing; an older copy exists   | message naming it; the older copy is removed; |
# |                                               | the query tool's log reports the missing file |
# | stored script unreadable (a folder, a link to | message naming it; no copy, no endless copy   |
# | /dev/zero)                                    |                                               |
# | tools folder a regular file, or missing       | batch file, logs and login scripts go to the  |
# |                                               | working folder                                |
# | query tool missing from PATH                  | each of its lines reported, the next one runs;|
# |                                               | normal end, batch file and login scripts gone |
# | query tool that never ends                    | the program keeps waiting                     |
# | database name outside the ANSI code page      | clear error; nothing written, nothing run     |
program=$1
stand_in=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/provisioning_lib.sh"
source "$(dirname "$0")/posix_installation.sh"

expect_nothing_done() {  # expect_nothing_done WHAT: no registry write, no process, no batch file
  expect_status 2 "$status" "$1"
  expect_absent "$work/net.txt" "$work/record.txt" "$work/tools/RegSQL.BAT" "$work/app/RegSQL.BAT"
  [ "$(grep -B 1 '^== completar-instalacion ==$' "$work/err.txt" | head -n 1)" = \
    "Reconfigurando el Servidor" ] || fail "$1: went on"
  expect_contains "$work/err.txt" "Instancia DIDEVUR: no está instalada"
}

# The registry cannot be read.
new_installation
rm "$work/app/registry.reg"
mkdir "$work/app/registry.reg"
run
expect_nothing_done "registry file is a folder"

# A device is refused at once; should it ever be read, the limit stops the test.
new_installation
status=0
(cd "$work/app" && PATH="$work/bin:$PATH" COMPLETAR_WAIT_MS=0 COMPLETAR_REGISTRY=/dev/full \
  timeout 60 ./completar-instalacion >/dev/null 2>"$work/err.txt" </dev/null) || status=$?
expect_nothing_done "registry on /dev/full"

new_installation
head -c 4096 /dev/urandom | tr -d '[' >"$work/app/registry.reg"
cp "$work/app/registry.reg" "$work/before.reg"
run
expect_nothing_done "registry file of random bytes"
cmp -s "$work/app/registry.reg" "$work/before.reg" || fail "the random registry file changed"

# The registry file cannot be replaced: the old one stays whole, the run goes on.
for blocker in folder /dev/full; do
  new_installation
  if [ "$blocker" = folder ]; then
    mkdir -p "$work/app/registry.reg.tmp/keep"
  else
    ln -s /dev/full "$work/app/registry.reg.tmp"
  fi
  cp "$work/app/registry.reg" "$work/before.reg"
  run
  expect_status 2 "$status" "registry not replaceable ($blocker)"
  expect_contains "$work/app/completar-instalacion.log" "paso fallido: Activar el inicio de sesión de SQL Server (LoginMode)"
  cmp -s "$work/app/registry.reg" "$work/before.reg" || fail "registry changed ($blocker)"
  expect_contains "$work/record.txt" "[${TOOLS}user5.Log]"
done

# Stored scripts missing or unreadable.
new_installation
rm "$work/app/Completo.sql" "$work/app/DEFAULT.sql" "$work/app/DEDODUVIZAZ.sql"
printf 'USE OtraBase\r\n-- an older copy\r\n' >"$work/app/Temp.sql"
mkdir "$work/app/DEFAULT.sql"
ln -s /dev/zero "$work/app/DEDODUVIZAZ.sql"
run
expect_status 2 "$status" "stored scripts missing or unreadable"
expect_contains "$work/app/completar-instalacion.log" "paso fallido: Copiar DEFAULT.sql en Temp1.sql"
expect_contains "$work/app/completar-instalacion.log" "Completo.Log: error: Sqlcmd: '$work/app/Temp.sql': Invalid filename."
for script in Completo.sql DEFAULT.sql DEDODUVIZAZ.sql; do
  expect_contains "$work/err.txt" "Ocurrió un error: "
  expect_contains "$work/err.txt" "$work/app/$script"
done
expect_absent "$work/app/Temp.sql" "$work/app/Temp1.sql" "$work/app/Temp2.sql"
expect_contains "$work/tools/Completo.Log" "Invalid filename"

# The tools folder cannot take the batch file.
for tools in file missing; do
  new_installation
  if [ "$tools" = file ]; then
    write_registry_file "$work/app/registry.reg" "$work/app/Bases.TXT"
  else
    write_registry_file "$work/app/registry.reg" "$work/missing"
  fi
  run
  expect_status 0 "$status" "tools folder $tools"
  expect_contains "$work/record.txt" "[$work/app/CrearUser.Log]"
  expect_contains "$work/app/user5.Log" "CREATE LOGIN [Vuvuduza]"
  expect_absent "$work/missing" "$work/app/RegSQL.BAT" "$work/app"/user?.sql
done

# The query tool is not on PATH.
new_installation
mv "$work/bin/sqlcmd" "$work/sqlcmd"
PATH=/usr/bin:/bin run
mv "$work/sqlcmd" "$work/bin/sqlcmd"
expect_status 2 "$status" "query tool missing"
[ "$(grep -c 'No se encuentra la orden «SQLcmd.EXE» en PATH.' "$work/err.txt")" = 13 ] ||
  fail "not every query-tool line was reported as not found"
expect_contains "$work/net.txt" "[START]"
expect_absent "$work/tools/RegSQL.BAT" "$work/tools"/user?.sql

# A query tool that never ends: the program waits; the test stops it after a few seconds.
new_installation
mkdir "$work/hang"
printf '#!/bin/sh\necho started >>"%s/hung.txt"\nexec sleep 300\n' "$work" >"$work/hang/sqlcmd"
chmod +x "$work/hang/sqlcmd"
(cd "$work/app" && PATH="$work/hang:$work/bin:$PATH" COMPLETAR_WAIT_MS=0 TMPDIR="$work" \
  exec setsid ./completar-instalacion >/dev/null 2>"$work/err.txt" </dev/null) &
program_pid=$!
sleep 3
kill -0 "$program_pid" 2>/dev/null || fail "the program stopped waiting for the query tool"
kill -- "-$program_pid"
wait "$program_pid" || true
expect_contains "$work/hung.txt" "started"
[ "$(tail -n 1 "$work/err.txt")" = "Preparando los datos iniciales " ] || fail "not waiting"

# A database name that the ANSI code page cannot hold.
new_installation
run 'srv@Базa@usr@pw@'
expect_status 1 "$status" "database name outside the code page"
expect_contains "$work/err.txt" "El nombre de la base de datos contiene un carácter ajeno"
expect_absent "$work/net.txt" "$work/record.txt" "$work/tools/RegSQL.BAT" \
  "$work/app/CrearBaseDeDatosNew.sql" "$work/app/Temp.sql"
expect_contains "$work/app/registry.reg" '"LoginMode"="1"'
echo "provisioning faults: ok"
