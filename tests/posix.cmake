# POSIX-only tests.

# A registry file written by hand holds the instance; the tools folder is the built-in one.
add_test(NAME sql_instalado.registry_file
         COMMAND sql_instalado_probe True /var/opt/mssql /opt/mssql-tools/bin/)
set_tests_properties(sql_instalado.registry_file PROPERTIES
  ENVIRONMENT "COMPLETAR_REGISTRY=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/didevur-10.50.reg"
  TIMEOUT 30)
