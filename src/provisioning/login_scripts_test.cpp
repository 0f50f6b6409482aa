#include "provisioning/login_scripts.h"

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

const Settings kSettings = {.sa_password = "Xuts3813",
                            .user2_password = "7",
                            .supervisor_password = "ZEBU@",
                            .vuvuduza_password = "01163539"};

std::string UserScript(int number) { return "user" + std::to_string(number) + ".sql"; }

TEST(LoginScripts, WritesTheFiveScriptsByteForByte) {
  struct Case {
    std::string database;
    std::string golden_folder;
    std::vector<int> golden_files;  // the others are checked elsewhere
  };
  const Case cases[] = {
      {"RAZEVOVUZAZ", "RAZEVOVUZAZ", {1, 2, 3, 4, 5}},
      {"Empresa1", "Empresa1", {1, 2, 4, 5}},
      {"ventas", "ventas", {1}},
      {"Emp<USUARIO>1", "usuario_placeholder", {1, 2}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    // An older, longer file leaves nothing of itself behind.
    WriteFileBytes(folder / "user1.sql", std::string(20000, 'x'));
    WriteLoginScripts(folder.path() + "/", c.database, kSettings);
    for (int number : c.golden_files) {
      EXPECT_EQ(ReadFileBytes(folder / UserScript(number)),
                GoldenBytes("login_scripts/" + c.golden_folder + "/" + UserScript(number)))
          << c.database << ", " << UserScript(number);
    }
    // The statistics database's script is the same in every set.
    EXPECT_EQ(ReadFileBytes(folder / "user3.sql"),
              GoldenBytes("login_scripts/RAZEVOVUZAZ/user3.sql"));
  }
}

// A login whose password the settings lack is never created: its script is not written (an
// older one is not left to run either), and the batch file gets no line for it.
TEST(LoginScripts, ALoginWithoutItsPasswordIsSkipped) {
  TempFolder folder;
  WriteFileBytes(folder / "user4.sql", "older script");
  const Settings without = {"", "7", "", ""};
  EXPECT_THROW(WriteLoginScripts(folder.path() + "/", "Empresa1", without), MissingPasswordError);
  for (int number = 1; number <= kLoginScriptCount; ++number) {
    const bool has_password = number <= 3;
    EXPECT_EQ(LoginScriptHasPassword(number, "Empresa1", without), has_password) << number;
    EXPECT_EQ(std::filesystem::exists(folder / UserScript(number)), has_password) << number;
  }
  EXPECT_TRUE(LoginScriptHasPassword(4, "Empresa1", kSettings));
}

TEST(LoginScripts, FileNamesAreAppendedToTheFolderAsGiven) {
  TempFolder folder;
  WriteLoginScripts(folder / "pre-", "Empresa1", kSettings);
  for (int number = 1; number <= kLoginScriptCount; ++number) {
    EXPECT_TRUE(std::filesystem::exists(folder / ("pre-" + UserScript(number)))) << number;
  }
}

// Each row: the database name and, for user1.sql (where it is the database, the login and the
// password at once), the lines 3, 4, 7, 21 and 29 that show every place a value can stand.
TEST(LoginScripts, HostileNamesStayNames) {
  const std::map<std::string, std::vector<std::string>> cases = {
      {"O'Brien",
       {"USE [O'Brien];",
        "IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'O''Brien')",
        "    EXEC sp_dropuser [O'Brien];",
        "WITH PASSWORD = 'O''Brien', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, "
        "DEFAULT_DATABASE = [O'Brien], DEFAULT_LANGUAGE=[Espa\xF1ol];",
        "PRINT 'Creando usuario O''Brien en la base de datos O''Brien...';"}},
      {"a]b",
       {"USE [a]]b];", "IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'a]b')",
        "    EXEC sp_dropuser [a]]b];",
        "WITH PASSWORD = 'a]b', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, "
        "DEFAULT_DATABASE = [a]]b], DEFAULT_LANGUAGE=[Espa\xF1ol];",
        "PRINT 'Creando usuario a]b en la base de datos a]b...';"}},
      {"x]; DROP LOGIN sa; --",
       {"USE [x]]; DROP LOGIN sa; --];",
        "IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'x]; DROP LOGIN sa; --')",
        "    EXEC sp_dropuser [x]]; DROP LOGIN sa; --];",
        "WITH PASSWORD = 'x]; DROP LOGIN sa; --', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, "
        "DEFAULT_DATABASE = [x]]; DROP LOGIN sa; --], DEFAULT_LANGUAGE=[Espa\xF1ol];",
        "PRINT 'Creando usuario x]; DROP LOGIN sa; -- en la base de datos x]; DROP LOGIN sa; "
        "--...';"}},
      {"Select",
       {"USE [Select];", "IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'Select')",
        "    EXEC sp_dropuser [Select];",
        "WITH PASSWORD = 'Select', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, "
        "DEFAULT_DATABASE = [Select], DEFAULT_LANGUAGE=[Espa\xF1ol];",
        "PRINT 'Creando usuario Select en la base de datos Select...';"}},
      {"a'<PASSWORD>",
       {"USE [a'a'<PASSWORD>];",
        "IF EXISTS (SELECT * FROM sys.database_principals WHERE name = 'a''a''<PASSWORD>')",
        "    EXEC sp_dropuser [a'a'<PASSWORD>];",
        "WITH PASSWORD = 'a''<PASSWORD>', CHECK_POLICY = OFF, CHECK_EXPIRATION = OFF, "
        "DEFAULT_DATABASE = [a'a'<PASSWORD>], DEFAULT_LANGUAGE=[Espa\xF1ol];",
        "PRINT 'Creando usuario a''a''<PASSWORD> en la base de datos a''a''<PASSWORD>...';"}},
  };
  const std::size_t checked_lines[] = {3, 4, 7, 21, 29};
  for (const auto& [name, expected] : cases) {
    TempFolder folder;
    WriteLoginScripts(folder.path() + "/", name, kSettings);
    const std::vector<std::string> lines = CrLfLines(ReadFileBytes(folder / "user1.sql"));
    ASSERT_EQ(lines.size(), 55u) << name;
    for (std::size_t i = 0; i < std::size(checked_lines); ++i) {
      EXPECT_EQ(lines[checked_lines[i] - 1], expected[i]) << name << ", line " << checked_lines[i];
    }
  }
}

TEST(LoginScripts, AFileThatFailsDoesNotStopTheOthers) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "user2.sql");
  EXPECT_THROW(WriteLoginScripts(folder.path() + "/", "Empresa1", kSettings), std::system_error);
  for (int number : {1, 4, 5}) {
    EXPECT_EQ(ReadFileBytes(folder / UserScript(number)),
              GoldenBytes("login_scripts/Empresa1/" + UserScript(number)))
        << number;
  }
  EXPECT_EQ(ReadFileBytes(folder / "user3.sql"),
            GoldenBytes("login_scripts/RAZEVOVUZAZ/user3.sql"));
}

TEST(LoginScripts, ANameThatBreaksLinesIsRefused) {
  TempFolder folder;
  EXPECT_THROW(WriteLoginScripts(folder.path() + "/", "a\r\nGO\r\nDROP LOGIN sa", kSettings),
               std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(folder / "user1.sql"));
  EXPECT_TRUE(std::filesystem::exists(folder / "user3.sql"));
}

}  // namespace
}  // namespace completar
