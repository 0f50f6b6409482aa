# The real program keeps the company list beside it: a blank command line creates Bases.TXT with
# the local entry, a second run leaves it as it is, and a named server leaves it alone.
source "$(dirname "$0")/lib.sh"
app=$(install_program "$1")
trap 'rm -rf "$app"' EXIT
# No instance is registered here, so each run ends with 2 (instance not found).
run() {
  local status=0
  (cd "$app" && "$app/completar-instalacion" "$@" 2>/dev/null </dev/null) || status=$?
  [ "$status" = 2 ] || fail "exit status $status, expected 2"
}

run 'SRV@Empresa1@u@p@'
[ ! -e "$app/Bases.TXT" ] || fail "a named server created the company list"

host=$(hostname | cut -d. -f1)
printf 'SU EMPRESA,RAZEVOVUZAZ,RAZEVOVUZAZ,101076101096097090097080101076093,%s\\DIDEVUR:1433\r\n' \
  "$host" >"$app/expected.txt"
run
cmp "$app/Bases.TXT" "$app/expected.txt" || fail "Bases.TXT is not the local entry"
run
cmp "$app/Bases.TXT" "$app/expected.txt" || fail "the second run changed Bases.TXT"

# A file size limit that strikes in the middle of the entry: before, SIGXFSZ killed the program
# mid-write (status 153) and half an entry stayed for good. Now the write fails and is undone,
# and the start-up error ends the run (status 1); the next run adds the entry whole.
others=$(for i in $(seq 1 40); do printf 'E%02d,OTRA%02d,u,1,SRV%02d:1433\r\n' "$i" "$i" "$i"; done)
printf '%s' "$others" | head -c 1000 >"$app/Bases.TXT"
printf '\r\n' >>"$app/Bases.TXT"
cp "$app/Bases.TXT" "$app/before.txt"
status=0
(cd "$app" && ulimit -f 1 && "$app/completar-instalacion" 2>/dev/null </dev/null) || status=$?
[ "$status" = 1 ] || fail "ulimit -f: exit status $status, expected 1"
cmp "$app/Bases.TXT" "$app/before.txt" || fail "ulimit -f: Bases.TXT changed: $(tail -c 60 "$app/Bases.TXT")"
run
cat "$app/before.txt" "$app/expected.txt" | cmp - "$app/Bases.TXT" || fail "not one whole entry after the limit"

# Half an entry left by an older program (a last line without a line end) is finished, not
# followed by a second entry.
cp "$app/before.txt" "$app/Bases.TXT"
head -c 30 "$app/expected.txt" >>"$app/Bases.TXT"
run
cat "$app/before.txt" "$app/expected.txt" | cmp - "$app/Bases.TXT" || fail "the half entry was not finished"
echo "company list: ok"
