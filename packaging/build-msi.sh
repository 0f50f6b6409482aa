#!/usr/bin/env bash
# Builds the MSI package completar-instalacion-<version>-x64.msi into OUTPUT_FOLDER: the program,
# its settings file and the stored scripts of STORED_SCRIPTS_FOLDER (every file in it; the demo's
# sample scripts when none is given), and the custom action that runs the program on the first
# install.
#
#   packaging/build-msi.sh OUTPUT_FOLDER [STORED_SCRIPTS_FOLDER]
#
#   BUILD_FOLDER        a Windows build to take the program and the action from, as it is
#                       (default: the `windows` preset, built first)
#   SIGN_PFX, SIGN_PASSWORD   a PKCS#12 certificate and its password: the program, the action
#                       and the package are signed with it (Authenticode, SHA-256)
#   SIGN_TIMESTAMP_URL  a time-stamping server for those signatures (none unless given)
set -euo pipefail
packaging=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] && [ $# -le 2 ] || { sed -n '2,13p' "$0" >&2; exit 64; }
mkdir -p "$1"
output=$(cd "$1" && pwd)
scripts=${2:+$(cd "$2" && pwd)}

if [ -z "${BUILD_FOLDER:-}" ]; then
  (cd "$packaging/.." && cmake --preset windows >/dev/null &&
    cmake --build --preset windows --target completar-instalacion completar_action)
  BUILD_FOLDER=$packaging/../build/windows
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_FOLDER/CMakeCache.txt")
[ -n "$version" ] || { echo "no version in $BUILD_FOLDER/CMakeCache.txt" >&2; exit 1; }

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$BUILD_FOLDER/completar-instalacion.exe" "$BUILD_FOLDER/completar-instalacion.ini" \
  "$BUILD_FOLDER/packaging/completar-instalacion-accion.dll" "$staging/"
# The debugging information stays in the build; the package ships without it.
x86_64-w64-mingw32-strip "$staging/completar-instalacion.exe" \
  "$staging/completar-instalacion-accion.dll"
# wixl takes the files by paths relative to its working folder: the stored scripts are copied in.
mkdir "$staging/stored-scripts"
if [ -n "$scripts" ]; then
  find "$scripts" -maxdepth 1 -type f -exec cp -t "$staging/stored-scripts" {} +
else
  source "$packaging/../tests/e2e/provisioning_lib.sh"
  add_stored_scripts "$staging/stored-scripts"
fi

# sign FILE: Authenticode signature in place, when a certificate is given. The password goes
# through a pipe, never on a command line.
sign() {
  [ -n "${SIGN_PFX:-}" ] || return 0
  local timestamp=()
  [ -n "${SIGN_TIMESTAMP_URL:-}" ] && timestamp=(-ts "$SIGN_TIMESTAMP_URL")
  osslsigncode sign -pkcs12 "$SIGN_PFX" -readpass <(printf '%s' "${SIGN_PASSWORD:-}") \
    -h sha256 -n completar-instalacion "${timestamp[@]}" -in "$1" -out "$1.signed" >/dev/null
  mv "$1.signed" "$1"
}
cd "$staging"
sign completar-instalacion.exe
sign completar-instalacion-accion.dll

# The stored scripts, one component each, in a fragment of their own. Names are written into
# the XML as they are: a name that XML or wixl's preprocessor would read otherwise is refused.
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
  echo '<DirectoryRef Id="INSTALLDIR">'
  n=0
  for file in stored-scripts/*; do
    [ -f "$file" ] || continue
    name=${file#*/}
    case $name in
      *[\&\<\>\"\'\$]* | *[[:cntrl:]]*) echo "stored script name refused: $name" >&2; exit 1 ;;
    esac
    n=$((n + 1))
    echo "<Component Id=\"script_$n\" Guid=\"*\" Win64=\"yes\">"
    echo "<File Id=\"script_$n\" Name=\"$name\" Source=\"$file\" KeyPath=\"yes\"/></Component>"
  done
  echo '</DirectoryRef><ComponentGroup Id="StoredScripts">'
  for ((i = 1; i <= n; i++)); do echo "<ComponentRef Id=\"script_$i\"/>"; done
  echo '</ComponentGroup></Fragment></Wix>'
} >stored-scripts.wxs

# A new product code for each version, always the same for one version.
product_code=$(python3 -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID("6B0C6A41-5E4B-4C55-9D2C-3F0E7C1D2A90"), sys.argv[1])).upper())' \
  "$version")
msi=$staging/completar-instalacion-$version-x64.msi
wixl -a x64 -D Version="$version" -D ProductCode="$product_code" \
  -o "$msi" "$packaging/completar-instalacion.wxs" stored-scripts.wxs

# What wixl cannot write, patched into the built tables with msibuild:
# - the ACL of the settings file (MsiLockPermissionsEx: SDDL with well-known SIDs, the same on a
#   Spanish Windows, where Administrators is called Administradores);
# - HideTarget (0x2000) on RunProgram, so that its action data is never logged;
# - RemoveExistingProducts right after InstallValidate (wixl puts it after InstallFinalize);
# - the public properties in SecureCustomProperties, so that they reach the deferred action
#   also when the install runs elevated for a user (Group Policy, AlwaysInstallElevated).
secure=$(msiinfo export "$msi" Property | tr -d '\r' |
  awk -F'\t' '$1 == "SecureCustomProperties" {print $2}')
secure="${secure:+$secure;}INSTALLDIR;RUTA;SERVIDOR;BASEDATOS;USUARIO;CLAVE;FALLO_SI_AVISOS"
msibuild "$msi" -i "$packaging/MsiLockPermissionsEx.idt" \
  -q "UPDATE CustomAction SET Type = 11265 WHERE Action = 'RunProgram'" \
  -q "UPDATE InstallExecuteSequence SET Sequence = 1401 WHERE Action = 'RemoveExistingProducts'" \
  -q "UPDATE Property SET Value = '$secure' WHERE Property = 'SecureCustomProperties'"
sign "$msi"
mv "$msi" "$output/"
echo "$output/${msi##*/}"
