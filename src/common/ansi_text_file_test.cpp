#include "common/ansi_text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "fakes/temp_folder.h"
#include "platform/ansi_codec.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

std::vector<std::string> ReadAllLines(const std::string& path) {
  AnsiLineReader reader(path);
  std::vector<std::string> lines;
  for (std::string line; reader.ReadLine(line);) lines.push_back(line);
  return lines;
}

TEST(AnsiLineReader, EveryKindOfLineEndEndsALine) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"ma\xF1"
       "ana,caf\xE9\x80",
       {"mañana,café€"}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    WriteFileBytes(folder / "list.txt", c.bytes);
    EXPECT_EQ(ReadAllLines(folder / "list.txt"), c.lines) << "bytes: " << c.bytes;
  }
}

TEST(AnsiLineReader, CrLfSplitAcrossReadsIsOneLineEnd) {
  TempFolder folder;
  // The CR is the last byte of the reader's first 64 KiB, the LF the first of the next.
  const std::string first(65535, 'x');
  WriteFileBytes(folder / "long.txt", first + "\r\nb");
  EXPECT_EQ(ReadAllLines(folder / "long.txt"), (std::vector<std::string>{first, "b"}));
}

// What a person reads: what failed, on which file, and the system's code; no call's name.
TEST(AnsiTextFiles, FailuresSayWhatFailedOnWhichFile) {
  TempFolder folder;
  WriteFileBytes(folder / "file", "");
  const auto read = [](const std::string& path) { AnsiLineReader reader(path); };
  const auto create = [](const std::string& path) { AnsiTextWriter(path, WriteMode::kTruncate); };
  const auto append = [](const std::string& path) { AnsiTextWriter(path, WriteMode::kAppend); };
  const struct {
    std::string path;
    std::function<void(const std::string&)> open;
    std::string sentence;
  } cases[] = {
      {folder / "missing.txt", read, "No se encuentra el archivo "},
      {folder / "missing/out.txt", create, "No se encuentra la ruta de acceso "},
      {folder / "file/out.txt", append, "No se encuentra la ruta de acceso "},
  };
  for (const auto& c : cases) {
    try {
      c.open(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const std::system_error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(c.sentence + "«" + c.path + "» (error ", 0), 0u) << what;
      EXPECT_NE(e.code().value(), 0) << what;
    }
  }
}

TEST(AnsiLineReader, ReadsOnlyRegularFiles) {
  TempFolder folder;
  std::vector<std::string> not_files = {folder.path()};
  // A device never ends: reading it line by line would fill the memory.
  if (std::filesystem::exists("/dev/zero")) not_files.push_back("/dev/zero");
  for (const std::string& path : not_files) {
    try {
      ReadAllLines(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const std::system_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

TEST(AnsiTextWriter, WritesAnsiLinesWithCrLf) {
  TempFolder folder;
  WriteFileBytes(folder / "out.txt", "older and longer content\r\n");
  AnsiTextWriter writer(folder / "out.txt", WriteMode::kTruncate);
  writer.WriteLine("Señal");
  writer.WriteLine("");
  writer.Write("a\r\nb");
  writer.WriteBytes("\xFF\xFE");
  writer.Close();
  EXPECT_EQ(ReadFileBytes(folder / "out.txt"),
            "Se\xF1"
            "al\r\n\r\na\r\nb\xFF\xFE");
}

TEST(AnsiTextWriter, AppendingStartsOnALineOfItsOwn) {
  struct Case {
    std::string before;  // "-" for no file
    std::string after;
  };
  const Case cases[] = {
      {"-", "new\r\n"},          {"", "new\r\n"},           {"old\r\n", "old\r\nnew\r\n"},
      {"old", "old\r\nnew\r\n"}, {"old\n", "old\nnew\r\n"}, {"old\r", "old\rnew\r\n"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (c.before != "-") WriteFileBytes(folder / "list.txt", c.before);
    AnsiTextWriter writer(folder / "list.txt", WriteMode::kAppend);
    writer.WriteLine("new");
    writer.Close();
    EXPECT_EQ(ReadFileBytes(folder / "list.txt"), c.after) << "before: " << c.before;
  }
}

TEST(AnsiTextWriter, ACharacterOutsideTheCodePageIsRefused) {
  TempFolder folder;
  AnsiTextWriter writer(folder / "out.txt", WriteMode::kTruncate);
  EXPECT_THROW(writer.WriteLine("漢字"), UnrepresentableTextError);
}

TEST(AnsiTextWriter, AnAppendThatFailsLeavesTheFileAsItWas) {
  TempFolder folder;
  WriteFileBytes(folder / "list.txt", "old");
  {
    AnsiTextWriter writer(folder / "list.txt", WriteMode::kAppend);
    EXPECT_THROW(writer.WriteLine("漢字"), UnrepresentableTextError);
  }
  EXPECT_EQ(ReadFileBytes(folder / "list.txt"), "old");
}

TEST(AnsiTextWriter, FullDiskIsReportedOnClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  AnsiTextWriter writer("/dev/full", WriteMode::kTruncate);
  writer.WriteLine("text");
  try {
    writer.Close();
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind(
            "No hay espacio suficiente en el disco para escribir en el archivo «/dev/full»", 0),
        0u)
        << e.what();
  }
}

}  // namespace
}  // namespace completar
