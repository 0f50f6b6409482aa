// Any bytes as the registry file, with one value set in one of a few keys: a key that does not
// exist is never created; otherwise the value reads back as written, every other value and key
// reads as before, no line but the value's own is lost, and setting the same value again keeps
// every byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "base/utf16le.h"
#include "fuzz/fuzz_check.h"
#include "platform/code_pages.h"
#include "platform/platform.h"
#include "platform/registry_file_posix.h"

namespace {

using completar::KeyPath;
using completar::RegistryFile;

const KeyPath kKeys[] = {
    {},
    {"SOFTWARE"},
    {"SOFTWARE", "Microsoft", "Microsoft SQL Server", "MSSQL10.DIDEVUR", "MSSQLServer"},
    {"SOFTWARE", "Microsoft", "Microsoft SQL Server", "DIDEVUR", "Setup"},
    {"software", "microsoft", "MICROSOFT SQL SERVER", "100", "Tools", "Setup"},
    {"A"},
    {"A", "B"},
};
const std::string kNames[] = {"LoginMode", "loginmode", "", "SQLPath", "CurrentVersion", "A"};
const std::uint32_t kTypes[] = {completar::kRegSz, completar::kRegDword, completar::kRegBinary, 2,
                                7};
const std::string kValues[] = {
    std::string("2\0", 2),
    std::string(),
    std::string("\0", 1),
    std::string("a\"b\\c\0", 6),
    std::string("x\r\ny\0", 5),
    std::string("\xFF\xFE\x80\0", 4),
    std::string("\x01\x02\x03\x04"),
};

bool IsUtf16(std::string_view bytes) { return bytes.starts_with("\xFF\xFE"); }

// The file's lines as raw bytes, without their LF or CR LF.
std::vector<std::string> RawLines(std::string bytes) {
  const std::size_t unit = IsUtf16(bytes) ? 2 : 1;
  // Half a code unit at the end of a UTF-16 file is completed by a write after it.
  if (unit == 2 && bytes.size() % 2 == 1) bytes += '\xD8';
  const auto is = [&](std::size_t pos, char c) {
    return bytes[pos] == c && (unit == 1 || bytes[pos + 1] == '\0');
  };
  std::vector<std::string> lines;
  std::size_t start = unit == 2 ? 2 : 0;
  for (std::size_t pos = start; pos + unit <= bytes.size(); pos += unit) {
    if (!is(pos, '\n')) continue;
    std::size_t end = pos;
    if (end >= start + unit && is(end - unit, '\r')) end -= unit;
    lines.push_back(bytes.substr(start, end - start));
    start = pos + unit;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

std::string Decode(std::string_view raw, bool utf16) {
  return utf16 ? completar::Utf16LeToUtf8(raw) : completar::AnsiToUtf8(raw);
}

std::string_view TrimLeftBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// True for a line that may define the value `name`: "name"= or @=, blanks allowed before "=".
bool DefinesValue(std::string_view text, const std::string& name) {
  text = TrimLeftBlanks(text);
  const std::string opening = name.empty() ? "@" : "\"" + name + "\"";
  if (text.size() < opening.size() ||
      !completar::EqualsIgnoreCase(text.substr(0, opening.size()), opening)) {
    return false;
  }
  return TrimLeftBlanks(text.substr(opening.size())).starts_with('=');
}

// Every line of `before` is still in `after`, except the lines of definitions of `name` (and the
// lines that continue them).
bool KeepsOtherLines(const std::string& before, const std::string& after, const std::string& name) {
  const bool utf16 = IsUtf16(before);
  std::map<std::string, int> remaining;
  for (const std::string& line : RawLines(after)) ++remaining[line];
  bool continuing = false;
  for (const std::string& line : RawLines(before)) {
    const std::string text = Decode(line, utf16);
    const bool own = continuing || DefinesValue(text, name);
    continuing = own && text.find_last_not_of(" \t") != std::string::npos &&
                 text[text.find_last_not_of(" \t")] == '\\';
    if (own) continue;
    if (remaining[line] > 0) {
      --remaining[line];
      continue;
    }
    // A last line's final CR becomes part of the line end when a line is added after it.
    const std::size_t unit = utf16 ? 2 : 1;
    const std::string without_cr = line.substr(0, line.size() - std::min(unit, line.size()));
    if (line.size() < unit || line[line.size() - unit] != '\r' || remaining[without_cr] <= 0) {
      return false;
    }
    --remaining[without_cr];
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto key_choice = provider.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1);
  const KeyPath& key = kKeys[key_choice];
  const std::string& name = provider.PickValueInArray(kNames);
  const std::uint32_t type = provider.PickValueInArray(kTypes);
  const auto value_choice = provider.ConsumeIntegralInRange<std::size_t>(0, std::size(kValues));
  const std::string value = value_choice < std::size(kValues)
                                ? kValues[value_choice]
                                : provider.ConsumeRandomLengthString(64);
  const std::string before = provider.ConsumeRemainingBytesAsString();

  const RegistryFile file(before);
  const auto written = file.WithValue(key, name, type, value);
  FUZZ_CHECK(written.has_value() == file.HasKey(key));
  if (!written) return 0;

  const RegistryFile after(*written);
  const auto read_back = after.FindValue(key, name);
  FUZZ_CHECK(read_back && read_back->type == type && read_back->bytes == value);
  for (std::size_t k = 0; k < std::size(kKeys); ++k) {
    FUZZ_CHECK(after.HasKey(kKeys[k]) == file.HasKey(kKeys[k]));
    for (const std::string& other_name : kNames) {
      if (k == key_choice && completar::EqualsIgnoreCase(other_name, name)) continue;
      const auto old_value = file.FindValue(kKeys[k], other_name);
      const auto new_value = after.FindValue(kKeys[k], other_name);
      FUZZ_CHECK(old_value.has_value() == new_value.has_value());
      if (old_value) {
        FUZZ_CHECK(old_value->type == new_value->type && old_value->bytes == new_value->bytes);
      }
    }
  }
  FUZZ_CHECK(KeepsOtherLines(before, *written, name));
  FUZZ_CHECK(after.WithValue(key, name, type, value) == written);
  return 0;
}
