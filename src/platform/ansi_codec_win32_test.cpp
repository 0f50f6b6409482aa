#include <gtest/gtest.h>

#include "platform/ansi_codec.h"

namespace completar {
namespace {

// Windows would write a look-alike ("s" for "ś") unless told not to: such text is refused, as
// is text that is not UTF-8 at all.
TEST(Win32AnsiCodecTest, RefusesLookAlikesAndMalformedText) {
  for (const char* text : {"cla\u015Bve", "\u221E", "\u0100", "\xC3(", "\xED\xA0\x80"}) {
    try {
      Utf8ToAnsi(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const UnrepresentableTextError& e) {
      EXPECT_EQ(std::string(e.what()).find(text), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace completar
