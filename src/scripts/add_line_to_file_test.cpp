#include "scripts/add_line_to_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fakes/fake_ui.h"
#include "fakes/file_size_limit.h"
#include "fakes/temp_folder.h"

namespace completar {
namespace {

using testing::FakeUi;
using testing::ReadFileBytes;
using testing::ScopedFileSizeLimit;
using testing::TempFolder;
using testing::WriteFileBytes;

TEST(AddLineToFile, CopiesLinesWithTheFirstLineInFront) {
  struct Case {
    const char* what;
    std::string source;
    std::string new_line;
    std::string copy;
  };
  const Case cases[] = {
      {"empty source", "", "USE X", "USE X\r\n"},
      {"CR LF lines", "a\r\nb\r\n", "USE X", "USE X\r\na\r\nb\r\n"},
      {"no final line end", "a\r\nb", "USE X", "USE X\r\na\r\nb\r\n"},
      {"LF only is one line", "a\nb\nc\n", "USE X", "USE X\r\na\nb\nc\n\r\n"},
      {"lone CR ends a line", "a\rb\r\rc", "USE X", "USE X\r\na\r\nb\r\n\r\nc\r\n"},
      {"pair inside a line",
       "ab\xFF\xFE"
       "c\xFF\xFE\r\n\xFF\xFE",
       "U", "U\r\nabc\r\n\r\n"},
      {"capital pairs", "\x9F\xDEx\xFF\xDE\x9F\xFEy", "U", "U\r\nxy\r\n"},
      {"single bytes stay",
       "\xFF\r\n\xFE\xFF"
       "a\xFE\r\n\xFF",
       "U",
       "U\r\n\xFF\r\n\xFE\xFF"
       "a\xFE\r\n\xFF\r\n"},
      {"pair removed once", "\xFF\xFF\xFE\xFE", "U", "U\r\n\xFF\xFE\r\n"},
      {"pair split by a line end", "\xFF\r\xFE", "U", "U\r\n\xFF\r\n\xFE\r\n"},
      {"empty first line", "a", "", "\r\na\r\n"},
      {"first line in ANSI", "", "USE Año", "USE A\xF1o\r\n"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    FakeUi ui;
    WriteFileBytes(folder / "source.sql", c.source);
    EXPECT_FALSE(AddLineToFile(ui, folder.path(), folder / "source.sql", c.new_line, "Temp.sql"));
    EXPECT_EQ(ReadFileBytes(folder / "Temp.sql"), c.copy) << c.what;
    EXPECT_TRUE(ui.messages.empty()) << c.what;
  }
}

TEST(AddLineToFile, LongSourceStreamsAcrossReadsAndKeepsTheWindowPainted) {
  // A period of 11 bytes puts every byte of the pattern, CR LF and the pair among them, at the
  // edge between two reads somewhere in the file.
  const std::string pattern =
      "ab\xFF\xFE"
      "c\r\nd\re\n";
  const std::string copied = "abc\r\nd\r\ne\n";
  constexpr int kRepeats = 300000;
  std::string source;
  std::string expected = "USE X\r\n";
  for (int i = 0; i < kRepeats; ++i) {
    source += pattern;
    expected += copied;
  }
  expected += "\r\n";
  TempFolder folder;
  WriteFileBytes(folder / "big.sql", source);
  FakeUi ui;
  AddLineToFile(ui, folder.path(), folder / "big.sql", "USE X", "Temp.sql");
  EXPECT_TRUE(ReadFileBytes(folder / "Temp.sql") == expected);
  EXPECT_GE(ui.pumps, 1);
  EXPECT_LT(ui.pumps, kRepeats / 100) << "messages are processed per line";
}

// A failure shows the message and leaves no copy of that name: neither a half-written one nor
// one from an earlier run that the batch file would then run against another database.
TEST(AddLineToFile, AFailedCopyIsReportedAndLeavesNoCopyBehind) {
  TempFolder folder;
  WriteFileBytes(folder / "source.sql", "SELECT 1\r\n");
  WriteFileBytes(folder / "file", "");
  WriteFileBytes(folder / "target", "target");
  std::error_code no_link;
  std::filesystem::create_symlink(folder / "target", folder / "link", no_link);

  const std::string separator(1, kPathSeparator);
  struct Case {
    const char* what;
    std::string program_folder;
    std::string source;
    std::string message_names;
  };
  const Case cases[] = {
      {"missing source", folder.path(), folder / "missing.sql", "missing.sql"},
      {"missing folder", folder / "missing", folder / "source.sql",
       "missing" + separator + "Temp.sql"},
      {"file for a folder", folder / "file", folder / "source.sql",
       "file" + separator + "Temp.sql"},
      {"root folder's separator", folder / ("missing" + separator), folder / "source.sql",
       "missing" + separator + separator + "Temp.sql"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(folder / "Temp.sql", "USE OtraBase\r\n");
    FakeUi ui;
    const auto failure = AddLineToFile(ui, c.program_folder, c.source, "USE X", "Temp.sql");
    ASSERT_EQ(ui.messages.size(), 1u) << c.what;
    // The caller learns what the box said.
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ("Ocurrió un error: " + *failure, ui.messages[0].text) << c.what;
    EXPECT_EQ(ui.messages[0].title, "Error");
    EXPECT_EQ(ui.messages[0].style, MessageBoxStyle::kOk | MessageBoxStyle::kIconStop);
    EXPECT_EQ(ui.messages[0].text.rfind("Ocurrió un error: ", 0), 0u) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(c.message_names), std::string::npos) << ui.messages[0].text;
    if (c.program_folder == folder.path()) {
      EXPECT_FALSE(std::filesystem::exists(folder / "Temp.sql")) << c.what;
    }
  }

  // A link planted at the copy's name is not written through, and goes.
  if (!no_link) {
    FakeUi ui;
    AddLineToFile(ui, folder.path(), folder / "source.sql", "USE X", "link");
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_EQ(ReadFileBytes(folder / "target"), "target");
  }
}

TEST(AddLineToFile, ACopyCutShortByAFullDiskIsReportedAndRemoved) {
  TempFolder folder;
  WriteFileBytes(folder / "source.sql", std::string(100000, ';') + "\r\n");
  FakeUi ui;
  {
    const ScopedFileSizeLimit full_disk(10000);
    if (!full_disk.active()) GTEST_SKIP() << "no file size limit here";
    AddLineToFile(ui, folder.path(), folder / "source.sql", "USE X", "Temp.sql");
  }
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder / "Temp.sql")) << "a full disk left the copy";
}

TEST(AddLineToFile, AFolderInThePlaceOfTheCopyStays) {
  TempFolder folder;
  WriteFileBytes(folder / "source.sql", "SELECT 1\r\n");
  std::filesystem::create_directory(folder / "Temp.sql");
  FakeUi ui;
  AddLineToFile(ui, folder.path(), folder / "source.sql", "USE X", "Temp.sql");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Temp.sql"));
}

}  // namespace
}  // namespace completar
