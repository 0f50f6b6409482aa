#include <gtest/gtest.h>

#include "platform/platform.h"

namespace completar {
namespace {

// The resource compiler reads the same table as UTF-8: every text must come back byte for byte.
TEST(ResourceStringsTest, HoldsEveryEntryOfTheTableExactly) {
  const std::pair<int, const char*> entries[] = {
#define STRING_ENTRY(id, text) {id, text},
#include "resources/string_table.def"
#undef STRING_ENTRY
  };
  for (const auto& [id, text] : entries) EXPECT_EQ(LoadResourceString(id), text) << id;
  EXPECT_EQ(LoadResourceString(508), std::nullopt);
  EXPECT_EQ(LoadResourceString(-1), std::nullopt);
}

}  // namespace
}  // namespace completar
