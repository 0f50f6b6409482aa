#include "scripts/crear_script_base_new.h"

#include <array>
#include <string_view>

#include "common/ansi_text_file.h"
#include "common/paths.h"
#include "common/sql_quoting.h"
#include "common/sql_template.h"

namespace completar {

namespace {

// Lines 27 to 35 form one string literal that EXEC runs, closed and reopened around the data
// folder: the name goes into it as a literal inside that literal.
constexpr std::array<std::string_view, 42> kCreateDatabaseLines = {
    "DECLARE @DefaultPath NVARCHAR(MAX);",
    "",
    "-- Obtener la ruta predeterminada de bases de datos en la instancia de SQL Server",
    "SELECT @DefaultPath = LEFT(physical_name, LEN(physical_name) - CHARINDEX('\\', "
    "REVERSE(physical_name)))",
    "From sys.master_files",
    "WHERE database_id = 1 AND type_desc = 'ROWS';",
    "",
    "-- Verificar si @DefaultPath obtuvo un valor",
    "IF @DefaultPath IS NULL",
    "BEGIN",
    "    Print 'No se pudo determinar la ruta predeterminada para las bases de datos.';",
    "    RETURN;",
    "End",
    "",
    "SET ARITHABORT   ON",
    "SET CONCAT_NULL_YIELDS_NULL ON",
    "SET QUOTED_IDENTIFIER ON",
    "SET ANSI_NULLS ON",
    "SET ANSI_PADDING ON",
    "SET ANSI_WARNINGS ON",
    "SET NUMERIC_ROUNDABORT OFF",
    "",
    "-- Verificar si la base de datos ya existe",
    "IF NOT EXISTS (SELECT name FROM master.dbo.sysdatabases WHERE name = N'{BASE|literal}')",
    "BEGIN",
    "    -- Crear la base de datos",
    "    EXEC ('CREATE DATABASE [{BASE|bracketed|literal}]",
    "           ON PRIMARY (",
    "               Name = N''{BASE|literal|literal}'',",
    "               FILENAME = ''' + @DefaultPath + '\\{BASE|literal|literal}.mdf'  + '''",
    "           )",
    "           LOG ON (",
    "               Name = N''{BASE|literal|literal}_LOG'',",
    "               FILENAME = ''' + @DefaultPath + '\\{BASE|literal|literal}_LOG.ldf' + '''",
    "            )');",
    "    Print 'Base de datos {BASE|literal} creada correctamente.';",
    "End",
    "Else",
    "BEGIN",
    "    Print 'La base de datos {BASE|literal} ya existe.';",
    "End",
    "",
};

constexpr std::array<std::string_view, 19> kCreateStatisticsLines = {
    "DECLARE @DefaultPath NVARCHAR(MAX);",
    "SELECT @DefaultPath = LEFT(physical_name, LEN(physical_name) - CHARINDEX('\\', "
    "REVERSE(physical_name))) From sys.master_files WHERE database_id = 1 AND type_desc = "
    "'ROWS';",
    "",
    "IF @DefaultPath IS NULL",
    "BEGIN",
    "    Print 'No se pudo determinar la ruta predeterminada para las bases de datos.';",
    "    RETURN;",
    "End",
    "SET ARITHABORT   ON",
    "SET CONCAT_NULL_YIELDS_NULL ON",
    "SET QUOTED_IDENTIFIER ON",
    "SET ANSI_NULLS ON",
    "SET ANSI_PADDING ON",
    "SET ANSI_WARNINGS ON",
    "SET NUMERIC_ROUNDABORT OFF",
    "DECLARE @SQL NVARCHAR(MAX);",
    "SET @SQL = 'CREATE DATABASE [EN_JQFTIHYJQKHZ] ON PRIMARY (    Name = N''EN_JQFTIHYJQKHZ'',"
    "    FileName = N''' + @DefaultPath + '\\EN_JQFTIHYJQKHZ.mdf'')",
    "LOG ON (    Name = N''EN_JQFTIHYJQKHZ_log'',"
    "    FileName = N''' + @DefaultPath + '\\EN_JQFTIHYJQKHZ_log.ldf'');';",
    "EXEC sp_executesql @SQL;",
};

}  // namespace

void CrearScriptBaseNew(const std::string& program_folder, const std::string& database) {
  CheckDatabaseFileName(database);
  const std::string folder = FolderPrefix(program_folder);

  const TemplateValue values[] = {{"BASE", database}};
  AnsiTextWriter first(folder + kCreateDatabaseScript, WriteMode::kTruncate);
  first.Write(RenderSqlTemplate(kCreateDatabaseLines, values));
  first.WriteLine("");
  first.Close();

  AnsiTextWriter second(folder + kCreateStatisticsScript, WriteMode::kTruncate);
  second.Write(RenderSqlTemplate(kCreateStatisticsLines, {}));
  second.Close();
}

}  // namespace completar
