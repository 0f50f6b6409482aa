// The conversions that every platform provides, held to the same rules.
#include <gtest/gtest.h>

#include "platform/code_pages.h"

namespace completar {
namespace {

TEST(AnsiCodecTest, EveryByteRoundTrips) {
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  const std::string utf8 = AnsiToUtf8(all_bytes);
  EXPECT_EQ(Utf8ToAnsi(utf8), all_bytes);
}

TEST(AnsiCodecTest, MapsWesternLettersToSingleBytes) {
  EXPECT_EQ(Utf8ToAnsi("Ocurrió ñ ÿþ Ÿ €"), "Ocurri\xF3 \xF1 \xFF\xFE \x9F \x80");
  EXPECT_EQ(AnsiToUtf8("\xE9\x9F\xDE"), "éŸÞ");
}

TEST(AnsiCodecTest, RefusesCharactersTheCodePageCannotHoldWithoutNamingTheText) {
  try {
    Utf8ToAnsi("clave-secreta-Ж");
    FAIL() << "expected a refusal";
  } catch (const UnrepresentableTextError& e) {
    EXPECT_EQ(std::string(e.what()).find("clave-secreta"), std::string::npos);
  }
  EXPECT_THROW(Utf8ToAnsi("\xC3"), UnrepresentableTextError);  // truncated sequence
}

}  // namespace
}  // namespace completar
