# The whole job of the Windows build under Wine: the instance registered with `wine reg add`, the
# stand-in query tool as SQLcmd.EXE on Wine's PATH, Wine's own cmd.exe running RegSQL.BAT, the
# status window on the virtual display, a recording NET.EXE. Needs the booted test prefix
# (scripts/wine-env.sh).
#   provisioning_wine.sh PROGRAM.exe SQLcmd.EXE dialog_presser.exe NET.EXE
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/provisioning_lib.sh"
program=$1
stand_in=$2
presser=$3
stand_in_net=$4

work=$(mktemp -d)
key='HKLM\SOFTWARE\Microsoft\Microsoft SQL Server'
quiet_wine() { wine "$@" </dev/null >/dev/null 2>&1; }
remove_keys() {
  local sub bits
  for bits in 32 64; do
    for sub in DIDEVUR 100 MSSQL10.DIDEVUR; do
      quiet_wine reg delete "$key\\$sub" /f /reg:$bits || true
    done
  done
}
trap 'remove_keys; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

mkdir "$work/bin" "$work/tools"
cp "$stand_in" "$work/bin/SQLcmd.EXE"
cp "$stand_in_net" "$work/bin/NET.EXE"
# GetComputerNameA: the host name without its domain, upper-cased, at most 15 characters.
host=$(uname -n)
host=${host%%.*}
host=${host^^}
host=${host:0:15}

APP=$(windows_path "$work/app")
TOOLS="$(windows_path "$work/tools")\\"
SEP='\'

# new_installation VIEW [LOGIN_MODE]: a fresh program folder, and the instance registered only in
# the registry view VIEW (32 or 64) with that login mode (1, Windows only, unless given).
new_installation() {
  view=$1 login_mode_before=${2:-1}
  rm -rf "$work/app" "$work/tools"/* "$work"/*.txt
  mkdir "$work/app"
  cp "$program" "$(dirname "$program")/completar-instalacion.ini" "$work/app/"
  # CreateProcess looks in the program's folder before the system folder that holds Wine's own
  # NET.EXE; the batch file's line finds the stand-in on WINEPATH.
  cp "$stand_in_net" "$work/app/NET.EXE"
  add_stored_scripts "$work/app"
  remove_keys
  quiet_wine reg add "$key\\DIDEVUR\\MSSQLServer\\CurrentVersion" /v CurrentVersion /t REG_SZ \
    /d 10.0.1600.22 /f /reg:$view
  # The registry gives the tools folder without a final separator.
  quiet_wine reg add "$key\\100\\Tools\\Setup" /v SQLPath /t REG_SZ \
    /d "$(windows_path "$work/tools")" /f /reg:$view
  quiet_wine reg add "$key\\MSSQL10.DIDEVUR\\MSSQLServer" /v LoginMode /t REG_SZ \
    /d "$login_mode_before" /f /reg:$view
}

# run [PRESSER-OPTION...] -- ARGUMENT...: the program in its folder under the dialog presser, with
# the argument text as written; the presser fails the run on any unexpected box or status.
run() {
  local options=()
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  (cd "$work/app" && WINEPATH="$(windows_path "$work/bin")" COMPLETAR_WAIT_MS=0 \
    STAND_IN_SQLCMD_RECORD="$(windows_path "$work/record.txt")" \
    STAND_IN_NET_RECORD="$(windows_path "$work/net.txt")" \
    STAND_IN_SQLCMD_CAPTURE="${TOOLS}RegSQL.BAT" \
    wine "$presser" --raw "${options[@]}" -- "$(windows_path "$work/app")\\completar-instalacion.exe" \
    "$@" </dev/null >"$work/presser.txt" 2>&1) ||
    { cat "$work/presser.txt" >&2; fail "run ${options[*]} -- $*"; }
}

login_mode() {  # login_mode VIEW
  LC_ALL=C wine reg query "$key\\MSSQL10.DIDEVUR\\MSSQLServer" /v LoginMode /reg:$1 2>/dev/null |
    tr -d '\r' | awk '/LoginMode/ {print $3}'
}

check_run() {  # check_run SET SERVER LOGIN PASSWORD [NAME] (values as typed)
  check_job "$1" "$2" "$3" "$4" "${5:-RAZEVOVUZAZ}"
  local other=$((96 - view))
  [ "$(login_mode "$view")" = 2 ] || fail "LoginMode is '$(login_mode "$view")', expected 2"
  [ -z "$(login_mode "$other")" ] || fail "LoginMode was written in the $other-bit view"
  expected_net "$login_mode_before" >"$work/expected-net.txt"
  expect_same_bytes "$work/net.txt" "$work/expected-net.txt" "service stop and starts"
}

# A 32-bit server on 64-bit Windows, installed in Windows-only mode.
new_installation 32
run --
check_run default "$host\\DIDEVUR" sa Xuts3813
expect_contains "$work/app/Bases.TXT" "RAZEVOVUZAZ"

# A 64-bit server.
new_installation 64
run -- srv01@Empresa1@usr@pw@
check_run named srv01 usr pw Empresa1

# Hostile values reach the query tool whole, and cmd.exe runs nothing else. The server is in
# mixed mode already: its service is only started.
new_installation 64 2
run -- 'srv|more@Empresa1@%PATH%@p w&echo x>pwned.txt@'
check_run named 'srv|more' '%PATH%' 'p w&echo x>pwned.txt' Empresa1
expect_absent "$work/app/pwned.txt" "$work/tools/pwned.txt"

# A value that cannot be written safely: the error message, Abort, and nothing done.
new_installation 32
run --exit-status 1 --text "La clave de SQL contiene comillas dobles" abort \
  -- 'srv@Empresa1@usr@bad"pass@'
expect_absent "$work/record.txt" "$work/net.txt" "$work/tools/RegSQL.BAT"
[ "$(login_mode 32)" = 1 ] || fail "LoginMode changed although the run was refused"
echo "provisioning, Windows build under Wine: ok"
