# Windows-only tests, run under Wine. The prefix must be booted before ctest starts.

# The instance registered with `reg add` in the prefix's real registry is found by SQLInstalado.
# Tests that touch these keys share the resource lock so that none removes another's keys.
set(SQL_SERVER_KEY "HKLM\\SOFTWARE\\Microsoft\\Microsoft SQL Server")
set(INSTANCE_FOLDER "C:\\Program Files\\Microsoft SQL Server\\MSSQL10_50.DIDEVUR\\MSSQL")
set(TOOLS_FOLDER "C:\\Program Files\\Microsoft SQL Server\\100\\Tools")
set(REG ${CMAKE_CROSSCOMPILING_EMULATOR} reg)

add_test(NAME sql_instalado.wine_registry.add_version
         COMMAND ${REG} add "${SQL_SERVER_KEY}\\DIDEVUR\\MSSQLServer\\CurrentVersion"
                 /v CurrentVersion /t REG_SZ /d 10.50.1600.1 /f)
add_test(NAME sql_instalado.wine_registry.add_instance_folder
         COMMAND ${REG} add "${SQL_SERVER_KEY}\\DIDEVUR\\Setup"
                 /v SQLPath /t REG_SZ /d "${INSTANCE_FOLDER}" /f)
add_test(NAME sql_instalado.wine_registry.add_tools_folder
         COMMAND ${REG} add "${SQL_SERVER_KEY}\\100\\Tools\\Setup"
                 /v SQLPath /t REG_SZ /d "${TOOLS_FOLDER}" /f)
add_test(NAME sql_instalado.wine_registry
         COMMAND sql_instalado_probe True "${INSTANCE_FOLDER}" "${TOOLS_FOLDER}")
add_test(NAME sql_instalado.wine_registry.remove_instance
         COMMAND ${REG} delete "${SQL_SERVER_KEY}\\DIDEVUR" /f)
add_test(NAME sql_instalado.wine_registry.remove_tools
         COMMAND ${REG} delete "${SQL_SERVER_KEY}\\100" /f)

set_tests_properties(sql_instalado.wine_registry.add_version
                     sql_instalado.wine_registry.add_instance_folder
                     sql_instalado.wine_registry.add_tools_folder
                     PROPERTIES FIXTURES_SETUP wine_sql_server_registry)
set_tests_properties(sql_instalado.wine_registry.remove_instance
                     sql_instalado.wine_registry.remove_tools
                     PROPERTIES FIXTURES_CLEANUP wine_sql_server_registry)
set_tests_properties(sql_instalado.wine_registry
                     PROPERTIES FIXTURES_REQUIRED wine_sql_server_registry)
set_tests_properties(sql_instalado.wine_registry.add_version
                     sql_instalado.wine_registry.add_instance_folder
                     sql_instalado.wine_registry.add_tools_folder
                     sql_instalado.wine_registry
                     sql_instalado.wine_registry.remove_instance
                     sql_instalado.wine_registry.remove_tools
                     PROPERTIES RESOURCE_LOCK wine_sql_server_registry TIMEOUT 60)
