#include "common/ansi_text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/unrepresentable_text_error.h"
#include "fakes/file_size_limit.h"
#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::ReadFileBytes;
using testing::ScopedFileSizeLimit;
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

TEST(AnsiLineReader, MissingFileNamesThePath) {
  TempFolder folder;
  try {
    AnsiLineReader reader(folder / "missing.txt");
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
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

TEST(AnsiTextWriter, FailuresAreReported) {
  TempFolder folder;
  WriteFileBytes(folder / "file", "");
  EXPECT_THROW(AnsiTextWriter(folder / "missing/out.txt", WriteMode::kTruncate), std::system_error);
  EXPECT_THROW(AnsiTextWriter(folder / "file/out.txt", WriteMode::kAppend), std::system_error);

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

// A device takes no file's place: /dev/full would lose the text, a terminal would show it.
TEST(AnsiTextWriter, WritesOnlyRegularFiles) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  for (WriteMode mode : {WriteMode::kTruncate, WriteMode::kAppend}) {
    try {
      AnsiTextWriter writer("/dev/full", mode);
      ADD_FAILURE() << "opened /dev/full";
    } catch (const std::system_error& e) {
      EXPECT_NE(std::string(e.what()).find("/dev/full"), std::string::npos) << e.what();
    }
  }
}

// A full disk is reported, by the write or at the latest by Close, naming the file.
TEST(AnsiTextWriter, FullDiskIsReported) {
  TempFolder folder;
  const ScopedFileSizeLimit full_disk(100);
  if (!full_disk.active()) GTEST_SKIP() << "no file size limit here";
  try {
    AnsiTextWriter writer(folder / "out.txt", WriteMode::kTruncate);
    writer.WriteLine(std::string(1000, 'x'));
    writer.Close();
    ADD_FAILURE() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find(folder / "out.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace completar
