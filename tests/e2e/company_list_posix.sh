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
echo "company list: ok"
