#include "common/paths.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace completar {
namespace {

const std::string kSep(1, kPathSeparator);

TEST(WithoutEnclosingQuotes, DropsOnePairAroundTheWholeText) {
  EXPECT_EQ(WithoutEnclosingQuotes("\"a b\""), "a b");
  EXPECT_EQ(WithoutEnclosingQuotes("\"\"x\"\""), "\"x\"");
  EXPECT_EQ(WithoutEnclosingQuotes("\"\""), "");
  EXPECT_EQ(WithoutEnclosingQuotes("\""), "\"");
  EXPECT_EQ(WithoutEnclosingQuotes("a\""), "a\"");
  EXPECT_EQ(WithoutEnclosingQuotes(" \"a\" "), " \"a\" ");
}

// The folder is otherwise kept as it is: blanks and quotes around it are the caller's to read.
TEST(FolderPrefix, AddsOneSeparatorToAFolderThatIsNotBlank) {
  EXPECT_EQ(FolderPrefix("tools"), "tools" + kSep);
  EXPECT_EQ(FolderPrefix("tools" + kSep), "tools" + kSep);
  EXPECT_EQ(FolderPrefix(" app"), " app" + kSep);
  EXPECT_EQ(FolderPrefix("\"app\""), "\"app\"" + kSep);
  EXPECT_EQ(FolderPrefix(""), "");
  EXPECT_EQ(FolderPrefix("  "), "  ");
}

TEST(InProgramFolder, AlwaysPutsOneSeparatorBetween) {
  EXPECT_EQ(InProgramFolder("app", "Temp.sql"), "app" + kSep + "Temp.sql");
  EXPECT_EQ(InProgramFolder("app" + kSep, "Temp.sql"), "app" + kSep + kSep + "Temp.sql");
}

}  // namespace
}  // namespace completar
