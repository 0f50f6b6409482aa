# The real program keeps the company list beside it: a blank command line creates Bases.TXT with
# the local entry, a second run leaves it as it is, and a named server leaves it alone.
source "$(dirname "$0")/lib.sh"
app=$(install_program "$1")
trap 'rm -rf "$app"' EXIT
run() { (cd "$app" && "$app/completar-instalacion" "$@" 2>/dev/null </dev/null); }

run 'SRV@Empresa1@u@p@' || fail "named server: exit status $?"
[ ! -e "$app/Bases.TXT" ] || fail "a named server created the company list"

host=$(hostname | cut -d. -f1)
printf 'SU EMPRESA,RAZEVOVUZAZ,RAZEVOVUZAZ,101076101096097090097080101076093,%s\\DIDEVUR:1433\r\n' \
  "$host" >"$app/expected.txt"
run || fail "blank command line: exit status $?"
cmp "$app/Bases.TXT" "$app/expected.txt" || fail "Bases.TXT is not the local entry"
run || fail "second run: exit status $?"
cmp "$app/Bases.TXT" "$app/expected.txt" || fail "the second run changed Bases.TXT"
echo "company list: ok"
