#include "base/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace completar {
namespace {

TEST(ParseWholeNumber, TakesOnlyTextThatIsANumberThatFits) {
  EXPECT_EQ(ParseWholeNumber<std::int16_t>("10"), 10);
  EXPECT_EQ(ParseWholeNumber<std::int16_t>("-32768"), -32768);
  EXPECT_EQ(ParseWholeNumber<unsigned>("0"), 0u);
  EXPECT_EQ(ParseWholeNumber<long long>("1a2B", 16), 0x1a2B);
  for (const char* text : {"", " 10", "10 ", "+10", "1.5", "10ms", "0x10", "32768"}) {
    EXPECT_EQ(ParseWholeNumber<std::int16_t>(text), std::nullopt) << text;
  }
  EXPECT_EQ(ParseWholeNumber<unsigned>("-1"), std::nullopt);
  EXPECT_EQ(ParseWholeNumber<unsigned>("4294967296"), std::nullopt);
  EXPECT_EQ(ParseWholeNumber<long long>("0x1F", 16), std::nullopt);
}

}  // namespace
}  // namespace completar
