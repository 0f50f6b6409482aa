# Sourced by the test and demo scripts: a private Wine prefix under .work/ and a virtual display,
# booted before any test starts (a prefix booted inside ctest keeps its output pipe open for ever).
# Call wine_env_start; wine_env_stop runs on exit.

WINE_WORK=${WINE_WORK:-$PWD/.work}
export WINEPREFIX=$WINE_WORK/wineprefix WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_env_start() {
  mkdir -p "$WINE_WORK"
  rm -f "$WINE_WORK/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WINE_WORK/display" \
    >/dev/null 2>&1 &
  WINE_XVFB_PID=$!
  trap wine_env_stop EXIT
  for _ in $(seq 100); do
    [ -s "$WINE_WORK/display" ] && break
    sleep 0.1
  done
  export DISPLAY=:$(cat "$WINE_WORK/display")

  local fresh=0
  [ -f "$WINEPREFIX/system.reg" ] || fresh=1
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot -i </dev/null >/dev/null 2>&1
  # No fonts are copied in: Debian's Wine ships none of its own, and the system's fonts
  # (fonts-liberation) reach it through fontconfig. Font tests enumerate what is offered.
  if ((fresh)); then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      </dev/null >/dev/null 2>&1
  fi
  # The first window of a prefix starts the desktop process; a keep-alive program takes that
  # cost before the tests and keeps it out of their output pipes.
  x86_64-w64-mingw32-gcc-posix -O2 -o "$WINE_WORK/keepalive.exe" tests/wine/keepalive.c -luser32
  wine "$WINE_WORK/keepalive.exe" </dev/null >/dev/null 2>&1 &
  WINE_KEEPALIVE_PID=$!
  sleep 1
}

wine_env_stop() {
  [ -n "${WINE_KEEPALIVE_PID:-}" ] && kill "$WINE_KEEPALIVE_PID" 2>/dev/null
  wineserver -k 2>/dev/null || true
  [ -n "${WINE_XVFB_PID:-}" ] && kill "$WINE_XVFB_PID" 2>/dev/null
  WINE_KEEPALIVE_PID= WINE_XVFB_PID=
  return 0
}
