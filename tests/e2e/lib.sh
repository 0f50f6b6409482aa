# Helpers for the end-to-end test scripts: a temporary installation and checks that fail loudly.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# install_program BINARY: copies the program and its settings into a fresh folder; prints it.
install_program() {
  local binary=$1 folder
  folder=$(mktemp -d)
  cp "$binary" "$(dirname "$binary")/completar-instalacion.ini" "$folder/"
  echo "$folder"
}

expect_status() {  # expect_status WANT GOT WHAT
  [ "$1" = "$2" ] || fail "$3: exit status $2, expected $1"
}

expect_contains() {  # expect_contains FILE TEXT
  grep -qF -- "$2" "$1" || { cat "$1" >&2; fail "$1 lacks: $2"; }
}
