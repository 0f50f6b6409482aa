#include "base/utf16le.h"

#include <gtest/gtest.h>

#include "base/unrepresentable_text_error.h"

namespace completar {
namespace {

TEST(Utf16, ConvertsEveryPlaneBothWays) {
  const std::string utf8 = "A\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80";  // A ñ € 😀
  const std::string utf16("A\0\xF1\0\xAC\x20\x3D\xD8\x00\xDE", 10);
  EXPECT_EQ(Utf8ToUtf16Le(utf8), utf16);
  EXPECT_EQ(Utf16LeToUtf8(utf16), utf8);
}

TEST(Utf16, BrokenInputIsReplacedOrRefused) {
  // A lone surrogate and a final odd byte read as U+FFFD.
  EXPECT_EQ(Utf16LeToUtf8(std::string("\x3D\xD8\x41\x00\x42", 5)), "\xEF\xBF\xBD\x41\xEF\xBF\xBD");
  EXPECT_THROW(Utf8ToUtf16Le("\xC3"), UnrepresentableTextError);
  EXPECT_THROW(Utf8ToUtf16Le("\xED\xA0\x80"), UnrepresentableTextError);  // a surrogate
}

}  // namespace
}  // namespace completar
