#include "scripts/crear_script_base_new.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "fakes/golden.h"
#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::CrLfLines;
using testing::GoldenBytes;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

TEST(CrearScriptBaseNew, WritesBothScriptsByteForByte) {
  for (const std::string name : {"Empresa1", "ventas"}) {
    TempFolder folder;
    // Older and longer files of the same names leave nothing behind.
    WriteFileBytes(folder / kCreateDatabaseScript, std::string(20000, 'x'));
    WriteFileBytes(folder / kCreateStatisticsScript, std::string(20000, 'x'));
    CrearScriptBaseNew(folder.path(), name);
    EXPECT_EQ(ReadFileBytes(folder / kCreateDatabaseScript),
              GoldenBytes("create_database/" + name + "/CrearBaseDeDatosNew.sql"))
        << name;
    EXPECT_EQ(ReadFileBytes(folder / kCreateStatisticsScript),
              GoldenBytes("create_database/CrearBaseDeDatosNew2.sql"));
  }
}

// Each row: the name and the eight lines that hold it, or no lines when it is refused. The
// lines are those of the script that the server receives, quoted for where each one stands.
TEST(CrearScriptBaseNew, HostileNamesStayNames) {
  const std::map<std::string, std::vector<std::string>> cases = {
      {"O'Brien",
       {"IF NOT EXISTS (SELECT name FROM master.dbo.sysdatabases WHERE name = N'O''Brien')",
        "    EXEC ('CREATE DATABASE [O''Brien]", "               Name = N''O''''Brien'',",
        "               FILENAME = ''' + @DefaultPath + '\\O''''Brien.mdf'  + '''",
        "               Name = N''O''''Brien_LOG'',",
        "               FILENAME = ''' + @DefaultPath + '\\O''''Brien_LOG.ldf' + '''",
        "    Print 'Base de datos O''Brien creada correctamente.';",
        "    Print 'La base de datos O''Brien ya existe.';"}},
      {"a]b'",
       {"IF NOT EXISTS (SELECT name FROM master.dbo.sysdatabases WHERE name = N'a]b''')",
        "    EXEC ('CREATE DATABASE [a]]b'']", "               Name = N''a]b'''''',",
        "               FILENAME = ''' + @DefaultPath + '\\a]b''''.mdf'  + '''",
        "               Name = N''a]b''''_LOG'',",
        "               FILENAME = ''' + @DefaultPath + '\\a]b''''_LOG.ldf' + '''",
        "    Print 'Base de datos a]b'' creada correctamente.';",
        "    Print 'La base de datos a]b'' ya existe.';"}},
      {"x'); DROP DATABASE master; --",
       {"IF NOT EXISTS (SELECT name FROM master.dbo.sysdatabases WHERE name = N'x''); DROP "
        "DATABASE master; --')",
        "    EXEC ('CREATE DATABASE [x''); DROP DATABASE master; --]",
        "               Name = N''x''''); DROP DATABASE master; --'',",
        "               FILENAME = ''' + @DefaultPath + '\\x''''); DROP DATABASE master; "
        "--.mdf'  + '''",
        "               Name = N''x''''); DROP DATABASE master; --_LOG'',",
        "               FILENAME = ''' + @DefaultPath + '\\x''''); DROP DATABASE master; "
        "--_LOG.ldf' + '''",
        "    Print 'Base de datos x''); DROP DATABASE master; -- creada correctamente.';",
        "    Print 'La base de datos x''); DROP DATABASE master; -- ya existe.';"}},
      {"Emp<USUARIO>1", {}},
      {"..\\..\\Windows\\x", {}},
      {"C:x", {}},
      {"a\r\nGO", {}},
  };
  const std::vector<std::string> golden =
      CrLfLines(GoldenBytes("create_database/Empresa1/CrearBaseDeDatosNew.sql"));
  const std::size_t name_lines[] = {24, 27, 29, 30, 33, 34, 36, 40};
  for (const auto& [name, expected] : cases) {
    TempFolder folder;
    if (expected.empty()) {
      EXPECT_THROW(CrearScriptBaseNew(folder.path(), name), std::invalid_argument) << name;
      EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << name;
      continue;
    }
    CrearScriptBaseNew(folder.path(), name);
    std::vector<std::string> lines = CrLfLines(ReadFileBytes(folder / kCreateDatabaseScript));
    ASSERT_EQ(lines.size(), golden.size()) << name;
    for (std::size_t i = 0; i < std::size(name_lines); ++i) {
      EXPECT_EQ(lines[name_lines[i] - 1], expected[i]) << name << ", line " << name_lines[i];
      lines[name_lines[i] - 1] = golden[name_lines[i] - 1];
    }
    EXPECT_EQ(lines, golden) << name << ": a line without the name changed";
  }
}

TEST(CrearScriptBaseNew, AFailedFirstScriptStopsBeforeTheSecond) {
  TempFolder folder;
  std::filesystem::create_directory(folder / kCreateDatabaseScript);
  EXPECT_THROW(CrearScriptBaseNew(folder.path(), "Empresa1"), std::system_error);
  EXPECT_FALSE(std::filesystem::exists(folder / kCreateStatisticsScript));

  EXPECT_THROW(CrearScriptBaseNew(folder / "missing", "Empresa1"), std::system_error);
}

}  // namespace
}  // namespace completar
