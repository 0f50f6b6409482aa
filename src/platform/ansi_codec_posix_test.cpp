#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/text.h"
#include "platform/code_pages.h"

namespace completar {
namespace {

std::string EveryByte() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

// Every byte reads as its own character and is written back as the same byte, in both pages,
// so that nothing read is ever changed by writing it again.
TEST(PosixCodePages, MapEveryByteToOneCharacterAndBack) {
  const struct {
    std::string (*decode)(std::string_view);
    std::string (*encode)(std::string_view);
  } kPages[] = {{AnsiToUtf8, Utf8ToAnsi}, {OemToUtf8, Utf8ToOem}};
  for (const auto& page : kPages) {
    const std::string utf8 = page.decode(EveryByte());
    EXPECT_EQ(page.encode(utf8), EveryByte());
    std::set<char32_t> characters;
    for (std::size_t pos = 0; pos < utf8.size();) characters.insert(DecodeAt(utf8, pos));
    EXPECT_EQ(characters.size(), 256u);
  }
}

// The letters of Spanish names and paths, as cmd.exe on a Spanish Windows reads them.
TEST(PosixCodePages, OemIsCodePage850) {
  EXPECT_EQ(Utf8ToOem("plain ASCII 0-9 \\ \" %"), "plain ASCII 0-9 \\ \" %");
  EXPECT_EQ(Utf8ToOem("áéíóú ñÑ ü ¿¡ Gestión"),
            "\xA0\x82\xA1\xA2\xA3 \xA4\xA5 \x81 \xA8\xAD Gesti\xA2n");
  EXPECT_EQ(OemToUtf8("\xB3\xC4\xDB\xFF"), "│─█\u00A0");
}

// The euro sign is in the ANSI page (byte 80) but not in 850, where byte 80 is "Ç".
TEST(PosixCodePages, OemRefusesWhatCodePage850Lacks) {
  EXPECT_EQ(Utf8ToAnsi("€"), "\x80");
  for (const char* text : {"5 €", "\u0160", "\u5bc6"}) {
    try {
      Utf8ToOem(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const UnrepresentableTextError& e) {
      EXPECT_NE(std::string(e.what()).find("850"), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace completar
