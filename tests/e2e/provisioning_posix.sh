# The whole job of the real program on a temporary installation: a registry file that registers
# the instance, stored scripts, the stand-in query tool and a recording `net` on PATH.
program=$1
stand_in=$2
stand_in_net=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/provisioning_lib.sh"
source "$(dirname "$0")/posix_installation.sh"

new_installation
run
check_run default "$host\\DIDEVUR" sa Xuts3813
expect_contains "$work/app/Bases.TXT" "RAZEVOVUZAZ"

new_installation
run 'srv01@Empresa1@usr@pw@'
check_run named srv01 usr pw Empresa1
expect_contains "$work/app/CrearBaseDeDatosNew.sql" "CREATE DATABASE [Empresa1]"
[ ! -e "$work/app/Bases.TXT" ] || fail "a named server skips the company list"

# A named server without a database: the default set on this computer's instance. The instance
# is in mixed mode already, so its service is started without a stop.
new_installation 2
run 'srv01@@usr@pw@'
check_run default "$host\\DIDEVUR" sa Xuts3813

# Hostile values reach the query tool whole, and nothing else runs: the batch file holds them
# quoted, a % doubled.
new_installation
run 'srv|more@Empresa1@%PATH%@p w&touch pwned@'
check_run named 'srv|more' '%PATH%' 'p w&touch pwned' Empresa1 \
  '"srv|more"' '"%%PATH%%"' '"p w&touch pwned"'
expect_absent "$work/app/pwned" "$work/tools/pwned"

# A value that cannot be written safely is refused before anything is done.
new_installation
run 'srv@Empresa1@usr@bad"pass@'
expect_status 1 "$status" "refused password"
expect_contains "$work/err.txt" "La clave de SQL contiene comillas dobles"
grep -q 'bad"pass' "$work/err.txt" && fail "the refused password is shown"
expect_absent "$work/record.txt" "$work/net.txt" "$work/tools/RegSQL.BAT"
expect_contains "$work/app/registry.reg" '"LoginMode"="1"'
echo "provisioning, POSIX: ok"
