#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"

namespace completar {
namespace {

// Windows would write a look-alike ("s" for "ś", "E" for "€" in an OEM page) unless told not
// to: such text is refused, in both code pages, as is text that is not UTF-8 at all.
TEST(Win32AnsiCodecTest, RefusesLookAlikesAndMalformedText) {
  const struct {
    std::string (*convert)(std::string_view);
    std::vector<const char*> refused;
  } kCodePages[] = {
      {Utf8ToAnsi, {"cla\u015Bve", "\u221E", "\u0100", "\xC3(", "\xED\xA0\x80"}},
      {Utf8ToOem, {"cla\u015Bve", "\u0100", "\xC3(", "\xED\xA0\x80", "\u20AC"}},
  };
  for (const auto& page : kCodePages) {
    for (const char* text : page.refused) {
      try {
        page.convert(text);
        ADD_FAILURE() << "accepted: " << text;
      } catch (const UnrepresentableTextError& e) {
        EXPECT_EQ(std::string(e.what()).find(text), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace completar
