# The whole job of the real program on a temporary installation: a registry file that registers
# the instance, stored scripts, the stand-in query tool and a recording `net` on PATH.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/provisioning_lib.sh"
program=$1
stand_in=$2

work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/tools"
cp "$stand_in" "$work/bin/sqlcmd"
# The service stage's start and the batch file's first line may run at the same time: each
# call appends its record with one write.
cat >"$work/bin/net" <<NET
#!/bin/sh
record="== net"
for a in "\$@"; do record="\$record
[\$a]"; done
printf '%s\\n' "\$record" >>"$work/net.txt"
NET
chmod +x "$work/bin/net"
host=$(uname -n)
host=${host%%.*}
APP=$work/app
TOOLS=$work/tools/
SEP=/

# new_installation: a fresh program folder with its stored scripts and registry file.
new_installation() {
  rm -rf "$work/app" "$work/tools"/* "$work"/*.txt
  mkdir "$work/app"
  cp "$program" "$(dirname "$program")/completar-instalacion.ini" "$work/app/"
  add_stored_scripts "$work/app"
  write_registry_file "$work/app/registry.reg" "$work/tools"
}

run() {  # run ARGUMENT...: the program in its folder, no terminal; status in $status
  status=0
  (cd "$work/app" && PATH="$work/bin:$PATH" COMPLETAR_WAIT_MS=0 \
    STAND_IN_SQLCMD_RECORD="$work/record.txt" STAND_IN_SQLCMD_CAPTURE="$work/tools/RegSQL.BAT" \
    ./completar-instalacion "$@" >"$work/out.txt" 2>"$work/err.txt" </dev/null) || status=$?
}

# check_run SET SERVER LOGIN PASSWORD [NAME]: everything a finished run leaves, values as typed.
check_run() {
  local set=$1 name=${5:-RAZEVOVUZAZ}
  expect_status 0 "$status" "$set set"
  check_job "$set" "$2" "$3" "$4" "$name"
  printf '== net\n[START]\n[SQL Server (DIDEVUR)]\n%.0s' 1 2 >"$work/expected-net.txt"
  expect_same_bytes "$work/net.txt" "$work/expected-net.txt" "service starts"
  expect_contains "$work/app/registry.reg" '"LoginMode"="2"'
  printf '%s\n' "Copiando Bases de Datos" "Iniciando Servicios de SQL SERVER" "Inicializando Base" \
    "Reconfigurando el Servidor" "Creando Base de Datos" "Creando Usuarios principales" \
    "Creando EN_JQFTIHYJQKHZ" "Creando $name" "Configurando $name" "Configurando MENU" \
    "Reconfigurando Instalacion" "Creando USUARIOS" "Preparando los datos iniciales " \
    >"$work/expected-err.txt"
  expect_same_bytes "$work/err.txt" "$work/expected-err.txt" "status texts ($set set)"
}

new_installation
run
check_run default "$host\\DIDEVUR" sa Xuts3813
expect_contains "$work/app/Bases.TXT" "RAZEVOVUZAZ"

new_installation
run 'srv01@Empresa1@usr@pw@'
check_run named srv01 usr pw Empresa1
expect_contains "$work/app/CrearBaseDeDatosNew.sql" "CREATE DATABASE [Empresa1]"
[ ! -e "$work/app/Bases.TXT" ] || fail "a named server skips the company list"

# A named server without a database: the default set on this computer's instance.
new_installation
run 'srv01@@usr@pw@'
check_run default "$host\\DIDEVUR" sa Xuts3813

# Hostile values reach the query tool whole, and nothing else runs.
new_installation
run 'srv|more@Empresa1@%PATH%@p w&touch pwned@'
check_run named 'srv|more' '%PATH%' 'p w&touch pwned' Empresa1
expect_absent "$work/app/pwned" "$work/tools/pwned"

# A value that cannot be written safely is refused before anything is done.
new_installation
run 'srv@Empresa1@usr@bad"pass@'
expect_status 1 "$status" "refused password"
expect_contains "$work/err.txt" "La clave de SQL contiene comillas dobles"
grep -q 'bad"pass' "$work/err.txt" && fail "the refused password is shown"
expect_absent "$work/record.txt" "$work/net.txt" "$work/tools/RegSQL.BAT"
expect_contains "$work/app/registry.reg" '"LoginMode"="1"'
echo "provisioning, POSIX: ok"
