// Any bytes before a well-formed [Claves] section: the reader either fails with a message that
// names the file or not at all, and the section at the end gives the passwords, the one read from
// the input exactly as written (blanks around it removed), or refuses it when it is empty or
// longer than the server takes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "base/text.h"
#include "common/settings.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "platform/code_pages.h"

namespace {

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::string password = provider.ConsumeRandomLengthString(256);
  std::erase_if(password, [](char c) { return c == '\r' || c == '\n'; });
  const std::string before = provider.ConsumeRemainingBytesAsString();
  const std::string path = ScratchFolder() / completar::kSettingsFileName;

  completar::Settings settings;
  completar::testing::WriteFileBytes(path, before);
  try {
    completar::LoadSettings(path, settings);
  } catch (const std::runtime_error& e) {
    FUZZ_CHECK(std::string(e.what()).find(path) != std::string::npos);
  }

  completar::testing::WriteFileBytes(path, before + "\r\n[Claves]\r\nsa=" + password +
                                               "\r\nEhyvbkprlmtje=7\r\nSUPERVISOR KORVANE MC="
                                               "ZEBU@\r\nVuvuduza=01163539\r\n");
  // A byte-order mark at the start makes the file UTF-8 or UTF-16 text instead of ANSI.
  if (before.starts_with("\xEF\xBB\xBF") || before.starts_with("\xFF\xFE")) return 0;
  const std::string expected = completar::AnsiToUtf8(TrimBlanks(password));
  const bool usable = !expected.empty() && completar::CharacterCount(expected) <= 128;
  try {
    completar::LoadSettings(path, settings);
    FUZZ_CHECK(usable);
  } catch (const std::runtime_error& e) {
    FUZZ_CHECK(!usable);
  }
  FUZZ_CHECK(settings.sa_password == (usable ? expected : ""));
  FUZZ_CHECK(settings.user2_password == "7");
  FUZZ_CHECK(settings.supervisor_password == "ZEBU@");
  FUZZ_CHECK(settings.vuvuduza_password == "01163539");
  return 0;
}
