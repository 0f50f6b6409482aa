# A temporary installation of the real POSIX program for the end-to-end tests: a work folder
# with the stand-in query tool and a recording `net` on PATH, a program folder with its stored
# scripts and a registry file that registers the instance, and helpers to run the program there
# and check a finished run. The caller sets `program` and `stand_in` and sources lib.sh and
# provisioning_lib.sh first.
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
  rm -rf "$work/app" "$work/tools"/* "$work"/*.txt "$work/captured.bat"
  mkdir "$work/app"
  cp "$program" "$(dirname "$program")/completar-instalacion.ini" "$work/app/"
  add_stored_scripts "$work/app"
  write_registry_file "$work/app/registry.reg" "$work/tools"
}

# run ARGUMENT...: the program in its folder, no terminal; status in $status (124 when it was
# still running after $RUN_LIMIT seconds, 300 unless set)
run() {
  status=0
  (cd "$work/app" && PATH="$work/bin:$PATH" COMPLETAR_WAIT_MS=0 \
    STAND_IN_SQLCMD_RECORD="$work/record.txt" STAND_IN_SQLCMD_CAPTURE="$work/captured.bat" \
    TMPDIR="$work" timeout "${RUN_LIMIT:-300}" \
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

