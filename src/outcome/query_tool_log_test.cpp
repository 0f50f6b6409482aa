#include "outcome/query_tool_log.h"

#include <gtest/gtest.h>

#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;

std::string Utf16Le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

struct LogCase {
  const char* what;
  std::string bytes;  // the log as the query tool writes it
  LogVerdict::Kind kind;
  std::string error;
};

TEST(JudgeQueryToolLog, FindsTheFirstErrorInTheForms) {
  using Kind = LogVerdict::Kind;
  const LogCase cases[] = {
      {"rows and notices only",
       "Changed database context to 'master'.\r\n(1 rows affected)\r\nMsg 5701, Level 0, State 1, "
       "Server PC\\DIDEVUR, Line 1\r\nChanged language setting.\r\n",
       Kind::kGood, ""},
      {"empty", "", Kind::kGood, ""},
      {"login refused",
       "Msg 18456, Level 14, State 1, Server PC01\\DIDEVUR, Line 1\r\nLogin failed for user "
       "'sa'.\r\nMsg 208, Level 16, State 1, Line 3\r\nInvalid object name 'x'.\r\n",
       Kind::kError,
       "Msg 18456, Level 14, State 1, Server PC01\\DIDEVUR, Line 1: Login failed for user 'sa'."},
      {"severity 11 is the first error", "Msg 2, Level 11, State 1, Line 1\r\n\r\nfirst\r\n",
       Kind::kError, "Msg 2, Level 11, State 1, Line 1: first"},
      {"severity 10 is a notice", "Msg 3, Level 10, State 1, Line 1\r\nnotice\r\n", Kind::kGood,
       ""},
      {"Spanish client, ANSI bytes",
       "Mens. 15118, Nivel 16, Estado 1, L\xEDnea 1\r\nError de validaci\xF3n de contrase\xF1"
       "a.\r\n",
       Kind::kError,
       "Mens. 15118, Nivel 16, Estado 1, Línea 1: Error de validación de contraseña."},
      {"Spanish documentation form", "Mensaje 12800, nivel 16, estado 1, l\xEDnea 2\r\ntexto\r\n",
       Kind::kError, "Mensaje 12800, nivel 16, estado 1, línea 2: texto"},
      {"network error of the client",
       "HResult 0x2, Level 16, State 1\r\nNamed Pipes Provider: Could not open a connection to "
       "SQL Server [2].\r\nSqlcmd: Error: Microsoft SQL Server Native Client 10.0 : Login "
       "timeout expired.\r\n",
       Kind::kError,
       "HResult 0x2, Level 16, State 1: Named Pipes Provider: Could not open a connection to SQL "
       "Server [2]."},
      {"client error alone",
       "Sqlcmd: Error: Microsoft SQL Server Native Client 10.0 : Login timeout expired.\r\n",
       Kind::kError,
       "Sqlcmd: Error: Microsoft SQL Server Native Client 10.0 : Login timeout expired."},
      {"missing input file", "Sqlcmd: 'C:\\App\\Temp.sql': Invalid filename.\r\n", Kind::kError,
       "Sqlcmd: 'C:\\App\\Temp.sql': Invalid filename."},
      {"the tool's own report ends the script early",
       "Sqlcmd: Warning: The last operation was terminated.\r\n", Kind::kError,
       "Sqlcmd: Warning: The last operation was terminated."},
      {"a header whose text never came", "Msg 208, Level 16, State 1, Line 3", Kind::kError,
       "Msg 208, Level 16, State 1, Line 3"},
      {"data that only looks like it",
       "Msg 1, Level high, State 1\r\n(1 rows affected)\r\nMsg 1 Level 16 State 1\r\n", Kind::kGood, ""},
      {"UTF-16 LE with its mark (sqlcmd -u)", Utf16Le(u"Msg 1, Level 16, State 1\r\n\u00ED\r\n"),
       Kind::kError, "Msg 1, Level 16, State 1: í"},
  };
  TempFolder folder;
  for (const LogCase& c : cases) {
    WriteFileBytes(folder / "x.Log", c.bytes);
    const LogVerdict verdict = JudgeQueryToolLog(folder / "x.Log");
    EXPECT_EQ(verdict.kind, c.kind) << c.what;
    EXPECT_EQ(verdict.error, c.error) << c.what;
  }
}

TEST(JudgeQueryToolLog, AMissingOrUnreadableLogIsNoGoodRun) {
  TempFolder folder;
  EXPECT_EQ(JudgeQueryToolLog(folder / "missing.Log").kind, LogVerdict::Kind::kMissing);
  std::filesystem::create_directory(folder / "folder.Log");
  const LogVerdict folder_log = JudgeQueryToolLog(folder / "folder.Log");
  EXPECT_EQ(folder_log.kind, LogVerdict::Kind::kUnreadable);
  EXPECT_NE(folder_log.error.find("folder.Log"), std::string::npos) << folder_log.error;
}

TEST(JudgeQueryToolOutput, JudgesTextByTheRulesOfALog) {
  EXPECT_EQ(JudgeQueryToolOutput("Configuration option changed.\r\n").kind,
            LogVerdict::Kind::kGood);
  const LogVerdict error =
      JudgeQueryToolOutput("Meldung 15123, Ebene 16, Status 1, Server PC\\DIDEVUR, Zeile 1\r\n"
                           "Die Konfigurationsoption ist nicht vorhanden.\r\n");
  EXPECT_EQ(error.kind, LogVerdict::Kind::kError);
  EXPECT_EQ(error.error,
            "Meldung 15123, Ebene 16, Status 1, Server PC\\DIDEVUR, Zeile 1: Die "
            "Konfigurationsoption ist nicht vorhanden.");
  const LogVerdict cut = JudgeQueryToolOutput("Mens 8114, Nivel 1");
  EXPECT_EQ(cut.kind, LogVerdict::Kind::kError);
  EXPECT_EQ(cut.error, "registro cortado");
}

}  // namespace
}  // namespace completar
