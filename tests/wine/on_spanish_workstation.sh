# on_spanish_workstation.sh COMMAND [ARGUMENT...]: runs COMMAND in the Spanish Wine prefix that
# scripts/wine-env.sh booted (locale es_ES.UTF-8: ANSI code page 1252, OEM code page 850).
if [ -z "${WINE_SPANISH_PREFIX:-}" ] || [ ! -f "$WINE_SPANISH_PREFIX/system.reg" ] ||
  [ ! -f "${WINE_SPANISH_LOCPATH:-}/es_ES.UTF-8/LC_CTYPE" ]; then
  echo "The Spanish Wine prefix is not booted: source scripts/wine-env.sh; wine_env_start" >&2
  exit 1
fi
exec env WINEPREFIX="$WINE_SPANISH_PREFIX" LOCPATH="$WINE_SPANISH_LOCPATH" LC_ALL=es_ES.UTF-8 "$@"
