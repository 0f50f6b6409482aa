#include "outcome/batch_transcript.h"

#include <gtest/gtest.h>

#include "fakes/temp_folder.h"
#include "platform/platform.h"

namespace completar {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;

const std::string kNetStart = "NET START \"SQL Server (DIDEVUR)\"";
const std::string kStatement =
    "SQLcmd.EXE  -S PC01\\DIDEVUR -U sa  -P \"a b%%c\" -d MASTER -Q\"RECONFIGURE\"";

// How a command ended, as the POSIX interpreter writes it.
std::string EndLine(const char* how, int number) {
  return std::string(kCommandEndMark) + how + std::to_string(number) + "\n";
}

// The echoes of cmd.exe (Wine's: a trailing blank; "%%" shown as "%"; the prompt a folder with
// blanks) and of the POSIX interpreter split the output per line; what comes before the first
// echo, or belongs to a line whose echo never came, is nobody's.
TEST(SplitTranscript, SplitsAtEachEchoInOrder) {
  const std::string transcript =
      "banner before any line\r\n"
      "\r\nZ:\\Archivos de programa\\App>NET START \"SQL Server (DIDEVUR)\" \r\n"
      "Error de sistema 5.\r\n\r\nAcceso denegado.\r\n"
      "\n/tmp/app>SQLcmd.EXE -S PC01\\DIDEVUR -U sa -P \"a b%c\" -d MASTER -Q\"RECONFIGURE\"\n"
      "sqlcmd stand-in\n" +
      EndLine(kCommandEndStatus, 0) + EndLine(kCommandEndSignal, 9);
  const std::vector<CommandOutput> outputs =
      SplitTranscript(transcript, {kNetStart, "NET STOP x", kStatement});
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_TRUE(outputs[0].ran);
  // The blank line before the next echo is cmd.exe's, written as if by the command before.
  EXPECT_EQ(outputs[0].text, "Error de sistema 5.\n\nAcceso denegado.\n\n");
  EXPECT_EQ(outputs[0].end.kind, CommandEnd::Kind::kUnknown);
  EXPECT_FALSE(outputs[1].ran);
  EXPECT_TRUE(outputs[2].ran);
  EXPECT_EQ(outputs[2].text, "sqlcmd stand-in\n");
  // The interpreter's line comes after anything the command wrote: the last one counts.
  EXPECT_EQ(outputs[2].end.kind, CommandEnd::Kind::kSignalled);
  EXPECT_EQ(outputs[2].end.RecordText(), " (señal 9)");
}

// A line that only holds a command line, without the prompt's ">" before it, is output.
TEST(SplitTranscript, AnEchoNeedsThePrompt) {
  const std::vector<CommandOutput> outputs =
      SplitTranscript("C:\\>NET START x\r\nNET STOP y\r\n", {"NET START x", "NET STOP y"});
  EXPECT_EQ(outputs[0].text, "NET STOP y\n");
  EXPECT_FALSE(outputs[1].ran);
}

CommandOutput Ran(const std::string& text, CommandEnd end = {}) {
  CommandOutput output;
  output.ran = true;
  output.text = text;
  output.end = end;
  return output;
}

constexpr CommandEnd kExit0{CommandEnd::Kind::kExited, 0};
constexpr CommandEnd kExit2{CommandEnd::Kind::kExited, 2};
constexpr CommandEnd kExit127{CommandEnd::Kind::kExited, 127};
constexpr CommandEnd kKilled{CommandEnd::Kind::kSignalled, 9};

struct NetCase {
  const char* name;
  CommandOutput output;
  LogVerdict::Kind kind;
  const char* error;
};

// NET START's answers. The English and Spanish texts are those of Windows: "System error 5 has
// occurred." / "Access is denied." (github.com/dotnet/dotnet-docker/issues/1010); "Error de
// sistema 5." / "Acceso denegado."; "The requested service has already been started." / "More
// help is available by typing NET HELPMSG 2182." (Microsoft KB Q139057, also the answer while
// the service is in a pending state); "El servicio solicitado ya ha sido iniciado." / "Puede
// obtener más ayuda con el comando NET HELPMSG 2182." (a public Spanish course's console log);
// "The SQL Server (SQLDEVELOPER) service could not be started." / "... NET HELPMSG 3523."
// (github.com/jimm98y/MSSQLEXPRESS-M1-Install/issues/28).
TEST(JudgeServiceStart, SystemErrorsAndOtherHelpMessagesFail) {
  const NetCase cases[] = {
      {"started quietly", Ran(""), LogVerdict::Kind::kGood, ""},
      {"started, POSIX", Ran("", kExit0), LogVerdict::Kind::kGood, ""},
      {"started with its messages",
       Ran("The SQL Server (DIDEVUR) service is starting.\r\nThe SQL Server (DIDEVUR) service was "
           "started successfully.\r\n"),
       LogVerdict::Kind::kGood, ""},
      {"already started, English, status 2",
       Ran("The requested service has already been started.\r\n\r\nMore help is available by "
           "typing NET HELPMSG 2182.\r\n\r\n",
           kExit2),
       LogVerdict::Kind::kGood, ""},
      {"already started, Spanish",
       Ran("El servicio solicitado ya ha sido iniciado.\r\n\r\nPuede obtener más ayuda con el "
           "comando NET HELPMSG 2182.\r\n"),
       LogVerdict::Kind::kGood, ""},
      {"access denied, Spanish", Ran("Error de sistema 5.\r\n\r\nAcceso denegado.\r\n\r\n", kExit2),
       LogVerdict::Kind::kError, "Error de sistema 5. Acceso denegado."},
      {"access denied, English", Ran("System error 5 has occurred.\r\n\r\nAccess is denied.\r\n"),
       LogVerdict::Kind::kError, "System error 5 has occurred. Access is denied."},
      {"could not be started",
       Ran("The SQL Server (DIDEVUR) service is starting..\r\nThe SQL Server (DIDEVUR) service "
           "could not be started.\r\n\r\nMore help is available by typing NET HELPMSG 3523.\r\n"),
       LogVerdict::Kind::kError,
       "The SQL Server (DIDEVUR) service is starting.. The SQL Server (DIDEVUR) service could not "
       "be started. (NET HELPMSG 3523)"},
      {"not found, POSIX", Ran("No se encuentra la orden «NET» en PATH.\n", kExit127),
       LogVerdict::Kind::kError,
       "terminó con el estado 127: No se encuentra la orden «NET» en PATH."},
      {"killed after answering 2182",
       Ran("More help is available by typing NET HELPMSG 2182.\r\n", kKilled),
       LogVerdict::Kind::kError, "terminó por la señal 9"},
      {"never ran", CommandOutput{}, LogVerdict::Kind::kMissing, ""},
  };
  for (const NetCase& c : cases) {
    const LogVerdict verdict = JudgeServiceStart(c.output);
    EXPECT_EQ(verdict.kind, c.kind) << c.name;
    EXPECT_EQ(verdict.error, c.error) << c.name;
  }
}

// A statement line by the rules of a log, then by its end where the interpreter tells it.
TEST(JudgeStatement, OutputThenEnd) {
  const NetCase cases[] = {
      {"configured",
       Ran("Configuration option 'user options' changed from 0 to 64. Run the RECONFIGURE "
           "statement to install.\r\n",
           kExit0),
       LogVerdict::Kind::kGood, ""},
      {"severity 16",
       Ran("Msg 5808, Level 16, State 1, Server PC01\\DIDEVUR, Line 1\r\nAd hoc update to system "
           "catalogs is not supported.\r\n",
           kExit0),
       LogVerdict::Kind::kError,
       "Msg 5808, Level 16, State 1, Server PC01\\DIDEVUR, Line 1: Ad hoc update to system "
       "catalogs is not supported."},
      {"severity 10 is information", Ran("Msg 5701, Level 10, State 1\r\nChanged.\r\n"),
       LogVerdict::Kind::kGood, ""},
      {"status 1, nothing said", Ran("", {CommandEnd::Kind::kExited, 1}), LogVerdict::Kind::kError,
       "terminó con el estado 1"},
      {"not found, POSIX", Ran("No se encuentra la orden «SQLcmd.EXE» en PATH.\n", kExit127),
       LogVerdict::Kind::kError,
       "terminó con el estado 127: No se encuentra la orden «SQLcmd.EXE» en PATH."},
      {"killed", Ran("", kKilled), LogVerdict::Kind::kError, "terminó por la señal 9"},
      {"never ran", CommandOutput{}, LogVerdict::Kind::kMissing, ""},
  };
  for (const NetCase& c : cases) {
    const LogVerdict verdict = JudgeStatement(c.output);
    EXPECT_EQ(verdict.kind, c.kind) << c.name;
    EXPECT_EQ(verdict.error, c.error) << c.name;
  }
}

// A log that says why keeps its error; a good log does not excuse a signal or a failed status.
TEST(WithCommandEnd, AGoodLogNeedsAGoodEnd) {
  const LogVerdict error{LogVerdict::Kind::kError, "Msg 18456, Level 14: Login failed."};
  EXPECT_EQ(WithCommandEnd(error, kKilled).error, error.error);
  EXPECT_EQ(WithCommandEnd({}, kKilled).error, "terminó por la señal 9");
  EXPECT_EQ(WithCommandEnd({}, kExit2).error,
            "terminó con el estado 2; el registro de la herramienta no dice por qué");
  EXPECT_EQ(WithCommandEnd({}, kExit0).kind, LogVerdict::Kind::kGood);
  EXPECT_EQ(WithCommandEnd({}, {}).kind, LogVerdict::Kind::kGood);
  EXPECT_EQ(WithCommandEnd({LogVerdict::Kind::kMissing, {}}, kExit2).kind,
            LogVerdict::Kind::kMissing);
}

// A missing transcript: nothing ran. A transcript over the limit is not read.
TEST(ReadTranscript, MissingOrTooLarge) {
  TempFolder folder;
  const std::string path = folder / "RegSQL.txt";
  EXPECT_FALSE(ReadTranscript(path, {kNetStart})[0].ran);
  WriteFileBytes(path, std::string(16 * 1024 * 1024 + 1, 'x'));
  EXPECT_EQ(JudgeServiceStart(ReadTranscript(path, {kNetStart})[0]).kind,
            LogVerdict::Kind::kUnreadable);
  WriteFileBytes(path, "\r\nC:\\>" + kNetStart + "\r\n");
  EXPECT_TRUE(ReadTranscript(path, {kNetStart})[0].ran);
}

}  // namespace
}  // namespace completar
