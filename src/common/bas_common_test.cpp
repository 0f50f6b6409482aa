#include "common/bas_common.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fakes/fake_ui.h"

namespace completar {
namespace {

using testing::FakeUi;

TEST(GetResTextTest, ReadsTheShippedEntriesAndRefusesOthers) {
  EXPECT_EQ(GetResText(507), "Error inesperado de instalación.");
  EXPECT_EQ(GetResText(950), "Times New Roman");
  EXPECT_EQ(GetResText(954), "System");
  EXPECT_THROW(GetResText(508), std::runtime_error);
}

TEST(ApplyFormFontTest, UsesTheFirstInstalledFaceWithSizeAndBold) {
  const std::pair<std::set<std::string>, const char*> cases[] = {
      {{"Times New Roman", "Arial", "System"}, "Times New Roman"},
      {{"Arial", "System"}, "Arial"},
      {{"System"}, "System"},
      {{}, "System"},  // none installed: the last one tried is kept
  };
  for (const auto& [installed, expected] : cases) {
    FakeUi ui;
    ui.installed_fonts = installed;
    ApplyFormFont(ui);
    ASSERT_EQ(ui.fonts.size(), 1u);
    EXPECT_EQ(ui.fonts[0].face, expected);
    EXPECT_EQ(ui.fonts[0].points, 10.0f);
    EXPECT_EQ(ui.fonts[0].bold, false);
  }
}

TEST(ShowMessageTest, ShowsAbortRetryIgnoreForFlags53AndRestoresThePointer) {
  using Style = MessageBoxStyle;
  const std::pair<Style, Style> cases[] = {{static_cast<Style>(53), Style::kAbortRetryIgnore},
                                           {Style::kIconStop, Style::kIconStop},
                                           {Style::kIconWarning, Style::kIconWarning}};
  for (const auto& [flags, shown] : cases) {
    FakeUi ui;
    ui.pointer_shape = 11;  // hourglass
    ui.answers = {MessageBoxAnswer::kRetry};
    EXPECT_EQ(ShowMessage(ui, "texto", flags, "título"), MessageBoxAnswer::kRetry);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].style, shown);
    EXPECT_EQ(ui.messages[0].text, "texto");
    EXPECT_EQ(ui.messages[0].title, "título");
    EXPECT_EQ(ui.messages[0].pointer_shape, 0);
    EXPECT_EQ(ui.pointer_shape, 11);
  }
}

class FileIsPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("file_is_present_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder_ / "sub folder");
    std::ofstream(folder_ / "sub folder" / "a file.txt") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const std::string& relative) const { return (folder_ / relative).string(); }

  std::filesystem::path folder_;
};

TEST_F(FileIsPresentTest, AcceptsQuotesBlanksAndOneFinalSeparator) {
  const std::string file = Path("sub folder") + kPathSeparator + "a file.txt";
  const std::string sep(1, kPathSeparator);
  EXPECT_TRUE(FileIsPresent(file));
  EXPECT_TRUE(FileIsPresent("  \"" + file + "\"  "));
  EXPECT_TRUE(FileIsPresent(file + sep));
  EXPECT_FALSE(FileIsPresent(file + sep + sep));
  EXPECT_FALSE(FileIsPresent(Path("sub folder")));
  EXPECT_FALSE(FileIsPresent(Path("sub folder") + sep));
  EXPECT_FALSE(FileIsPresent(Path("missing.txt")));
  EXPECT_FALSE(FileIsPresent(""));
  EXPECT_FALSE(FileIsPresent("\""));
}

}  // namespace
}  // namespace completar
