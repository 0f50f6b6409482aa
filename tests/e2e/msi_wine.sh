# The MSI package as deployment tools use it: built with packaging/build-msi.sh (signed with a
# certificate made here), installed and removed silently with Wine's msiexec in a prefix of the
# test's own, where the instance is registered and the stand-in query tool and NET answer. The
# full exit code of msiexec is read through `start /wait` in a batch file (the shell sees only
# its low 8 bits).
#   msi_wine.sh WINDOWS_BUILD_FOLDER SQLcmd.EXE NET.EXE
# MSI_FAILED_LOG names a file that receives the MSI log of a failed install (a missing RUTA).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/provisioning_lib.sh"
packaging=$(cd "$(dirname "$0")/../../packaging" && pwd)
build=$1
stand_in=$2
stand_in_net=$3

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
# Arguments reach Wine as UTF-8 whatever the caller's locale; nobody is at the screen.
export LC_ALL=C.UTF-8
unset DISPLAY
trap 'wineserver -k 2>/dev/null; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
quiet_wine() { wine "$@" </dev/null >/dev/null 2>&1; }

# ---- the package, signed ---------------------------------------------------------------------
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=completar-instalacion-test \
  -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout pass:secreto \
  -out "$work/cert.pfx"
msi=$(BUILD_FOLDER=$build SIGN_PFX=$work/cert.pfx SIGN_PASSWORD=secreto \
  "$packaging/build-msi.sh" "$work/out")
[ "$(basename "$msi")" = "completar-instalacion-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
  "$build/CMakeCache.txt")-x64.msi" ] || fail "package name: $msi"

verify() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.txt" 2>&1; }
msiinfo extract "$msi" Binary.ActionDll >"$work/action.dll"
msiinfo extract "$msi" completar.cab >"$work/files.cab"
for signed in "$msi" "$work/action.dll"; do
  verify "$signed" || { cat "$work/verify.txt" >&2; fail "signature of $signed"; }
done
# A changed byte breaks the signature.
cp "$work/action.dll" "$work/changed.dll"
printf 'X' | dd of="$work/changed.dll" bs=1 seek=4096 conv=notrunc 2>/dev/null
! verify "$work/changed.dll" || fail "a changed DLL still verifies"

# The settings file is for Administrators and SYSTEM only (Wine applies no ACL: the row is
# checked instead).
msiinfo export "$msi" MsiLockPermissionsEx | tr -d '\r' |
  grep -qxF "$(printf 'settings_acl\tsettings_ini\tFile\tD:P(A;;FA;;;BA)(A;;FA;;;SY)\t')" ||
  fail "no ACL row for the settings file"
# The action data holds the password: hidden (HideTarget) and deferred without impersonation.
msiinfo export "$msi" CustomAction | tr -d '\r' |
  grep -qxF "$(printf 'RunProgram\t11265\tActionDll\tRunProgram\t')" ||
  fail "RunProgram is not deferred, as the system account, with its data hidden"

# ---- the workstation -------------------------------------------------------------------------
mkdir -p "$WINEPREFIX"
wineboot -i </dev/null >/dev/null 2>&1
drive_c=$WINEPREFIX/drive_c
app_dir="$drive_c/Program Files/completar-instalacion"
mkdir -p "$work/bin" "$work/tools" "$app_dir"
cp "$stand_in" "$work/bin/SQLcmd.EXE"
cp "$stand_in_net" "$work/bin/NET.EXE"
# The program starts NET from its own folder first (Wine's own NET would fail).
cp "$stand_in_net" "$app_dir/NET.EXE"
key='HKLM\SOFTWARE\Microsoft\Microsoft SQL Server'
quiet_wine reg add "$key\\DIDEVUR\\MSSQLServer\\CurrentVersion" /v CurrentVersion /t REG_SZ \
  /d 10.50.1600.1 /f /reg:64
quiet_wine reg add "$key\\100\\Tools\\Setup" /v SQLPath /t REG_SZ \
  /d "$(windows_path "$work/tools")" /f /reg:64
quiet_wine reg add "$key\\MSSQL10_50.DIDEVUR\\MSSQLServer" /v LoginMode /t REG_DWORD /d 1 /f /reg:64
export WINEPATH=$(windows_path "$work/bin") COMPLETAR_WAIT_MS=0
export STAND_IN_SQLCMD_RECORD=$(windows_path "$work/sqlcmd.txt")
export STAND_IN_NET_RECORD=$(windows_path "$work/net.txt")
printf '@start /wait msiexec %%*\r\n@echo FULL_RC=%%ERRORLEVEL%%\r\n' >"$work/msiexec.bat"
record=$app_dir/completar-instalacion.log
installed=("$app_dir/completar-instalacion.exe" "$app_dir/completar-instalacion.ini"
  "$app_dir/CrearUser.sql")

# msiexec WANT_STATUS LOG_NAME ARGUMENT...: msiexec with its log in $work/LOG_NAME.log, read as
# UTF-8 (Wine writes it in the ANSI code page) into $work/LOG_NAME.txt.
msiexec() {
  local want=$1 log=$work/$2
  shift 2
  rm -f "$log.log"
  wine cmd /c "$(windows_path "$work/msiexec.bat")" "$@" /qn /l*v "$(windows_path "$log.log")" \
    </dev/null >"$work/msiexec.out" 2>&1 || true  # the code is read from the batch's output
  iconv -f CP1252 -t UTF-8 "$log.log" >"$log.txt"
  local got
  got=$(tr -d '\r' <"$work/msiexec.out" | sed -n 's/^FULL_RC=//p')
  [ "$got" = "$want" ] || {
    cat "$log.txt" >&2
    fail "msiexec $*: exit code '$got', expected $want"
  }
}

# expect_record_in_log LOG_NAME STATUS: the lines that this run added to the run record are in
# the MSI log, ending with its exit status.
record_lines_before=0
expect_record_in_log() {
  local line
  # A new record starts with a byte-order mark, which the MSI log leaves out.
  tail -n +"$((record_lines_before + 1))" "$record" | tr -d '\r' | sed '1s/^\xEF\xBB\xBF//' \
    >"$work/this_run.txt"
  [ "$(tail -n 1 "$work/this_run.txt")" = "== fin, estado de salida $2" ] ||
    fail "run record: $(tail -n 1 "$work/this_run.txt")"
  while IFS= read -r line; do
    [ -n "$line" ] && expect_contains "$work/$1.txt" "completar-instalacion: $line"
  done <"$work/this_run.txt"
  [ "$(grep -c '^completar-instalacion: == 20' "$work/$1.txt")" = 1 ] ||
    fail "$1: not exactly this run's record in the MSI log"
  record_lines_before=$(wc -l <"$record")
}

# A good run (the blank form: the program's folder is the working folder).
msiexec 0 good /i "$(windows_path "$msi")"
for file in "${installed[@]}"; do [ -f "$file" ] || fail "$file not installed"; done
expect_contains "$app_dir/Bases.TXT" RAZEVOVUZAZ
expect_record_in_log good 0
verify "$app_dir/completar-instalacion.exe" || { cat "$work/verify.txt" >&2; fail "exe signature"; }

# Uninstall: the package's files go, what the run made stays.
msiexec 0 uninstall /x "$(windows_path "$msi")"
expect_absent "${installed[@]}"
[ -f "$app_dir/Bases.TXT" ] && [ -f "$record" ] || fail "uninstall removed Bases.TXT or the record"

# The @ form and a script that fails: a warning, the install is kept, the log names the script;
# the password reaches the query tool and appears nowhere in the MSI log.
login_failed="Msg 18456, Level 14, State 1, Server SRV, Line 1|Login failed for user 'sa'."
STAND_IN_SQLCMD_FAIL="CrearUser.sql=$login_failed" msiexec 0 warning /i "$(windows_path "$msi")" \
  SERVIDOR=srv01 BASEDATOS=Empresa1 USUARIO=usr CLAVE=tortuga
expect_record_in_log warning 2
expect_contains "$work/warning.txt" "CrearUser.sql, registro"
expect_contains "$work/warning.txt" "completar-instalacion: AVISO: la instalación sigue"
for file in "${installed[@]}"; do [ -f "$file" ] || fail "$file not kept after a warning"; done
grep -qF 'password (-P): [tortuga]' <(tr -d '\r' <"$work/sqlcmd.txt") ||
  fail "CLAVE did not reach the query tool"
! grep -qi tortuga "$work/warning.log" || {
  grep -ni tortuga "$work/warning.log" >&2
  fail "CLAVE in the MSI log"
}
msiexec 0 uninstall /x "$(windows_path "$msi")"
# ... and with FALLO_SI_AVISOS=1 it fails, and nothing is left installed.
STAND_IN_SQLCMD_FAIL="CrearUser.sql=$login_failed" \
  msiexec 1603 warning_fails /i "$(windows_path "$msi")" FALLO_SI_AVISOS=1
expect_record_in_log warning_fails 2
expect_contains "$work/warning_fails.txt" "completar-instalacion: ERROR: la instalación se anula"
expect_absent "${installed[@]}"

# A missing working folder: the program ends with 1, the install is rolled back.
msiexec 1603 missing_folder /i "$(windows_path "$msi")" 'RUTA=C:\No existe'
expect_record_in_log missing_folder 1
expect_absent "${installed[@]}"
if [ -n "${MSI_FAILED_LOG:-}" ]; then cp "$work/missing_folder.txt" "$MSI_FAILED_LOG"; fi

# RUTA together with the @ form is refused before anything is installed or run.
msiexec 1603 both_forms /i "$(windows_path "$msi")" 'RUTA=C:\' SERVIDOR=srv01
expect_contains "$work/both_forms.txt" "completar-instalacion: RUTA y SERVIDOR"
expect_absent "${installed[@]}"
[ "$(wc -l <"$record")" = "$record_lines_before" ] || fail "the program ran although refused"

# An accented working folder reaches the program intact.
mkdir -p "$drive_c/Datos de Gestión/Año 2026"
msiexec 0 accented /i "$(windows_path "$msi")" 'RUTA=C:\Datos de Gestión\Año 2026'
expect_record_in_log accented 0
expect_contains "$work/accented.txt" 'Ruta: "C:\Datos de Gestión\Año 2026"'
expect_contains "$drive_c/Datos de Gestión/Año 2026/Bases.TXT" RAZEVOVUZAZ
msiexec 0 uninstall /x "$(windows_path "$msi")"
# A major upgrade: a newer version replaces the installed one, an older one is refused. (With no
# instance registered each run ends at once with a warning.)
quiet_wine reg delete "$key\\DIDEVUR" /f /reg:64
newer=$work/newer-build
mkdir -p "$newer/packaging"
cp "$build/completar-instalacion.exe" "$build/completar-instalacion.ini" "$newer/"
cp "$build/packaging/completar-instalacion-accion.dll" "$newer/packaging/"
sed 's/^CMAKE_PROJECT_VERSION:STATIC=.*/CMAKE_PROJECT_VERSION:STATIC=99.0.0/' \
  "$build/CMakeCache.txt" >"$newer/CMakeCache.txt"
newer_msi=$(BUILD_FOLDER=$newer "$packaging/build-msi.sh" "$work/out")
product_code() {
  msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" {print $2}'
}
[ "$(product_code "$msi")" != "$(product_code "$newer_msi")" ] ||
  fail "one product code for two versions"
installed_products() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null |
    tr -d '\r' | grep -o '{[0-9A-F-]*}$' | sort
}
msiexec 0 older /i "$(windows_path "$msi")"
msiexec 0 upgrade /i "$(windows_path "$newer_msi")"
[ "$(installed_products)" = "$(product_code "$newer_msi")" ] ||
  fail "after the upgrade: $(installed_products)"
for file in "${installed[@]}"; do [ -f "$file" ] || fail "$file missing after the upgrade"; done
msiexec 1603 downgrade /i "$(windows_path "$msi")"
[ "$(installed_products)" = "$(product_code "$newer_msi")" ] ||
  fail "after the downgrade: $(installed_products)"
msiexec 0 uninstall /x "$(windows_path "$newer_msi")"
[ -z "$(installed_products)" ] || fail "still installed: $(installed_products)"
echo "MSI package under Wine's msiexec: ok"
