// The script copier's line rules, fed in chunks of any size: the copy equals the one that a plain
// line-by-line reading gives, so no byte is lost or added except the removed pairs and the line
// ends that become CR LF, wherever the chunk boundaries fall.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "scripts/line_copier.h"

namespace {

// ÿ/Ÿ and þ/Þ in Windows-1252, the POSIX build's code page.
bool StartsPair(char c) { return c == '\xFF' || c == '\x9F'; }
bool EndsPair(char c) { return c == '\xFE' || c == '\xDE'; }

std::string WithoutPairs(std::string_view line) {
  std::string kept;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i + 1 < line.size() && StartsPair(line[i]) && EndsPair(line[i + 1])) {
      ++i;
    } else {
      kept += line[i];
    }
  }
  return kept;
}

std::string CopyLineByLine(std::string_view source) {
  std::string copy;
  std::string line;
  bool line_open = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\r') {
      copy += WithoutPairs(line) + "\r\n";
      line.clear();
      line_open = false;
      if (i + 1 < source.size() && source[i + 1] == '\n') ++i;
    } else {
      line += source[i];
      line_open = true;
    }
  }
  if (line_open) copy += WithoutPairs(line) + "\r\n";
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto seed = provider.ConsumeIntegral<std::uint32_t>();
  const std::string source = provider.ConsumeRemainingBytesAsString();

  // Chunk sizes from 1 to 16 bytes, drawn from the seed.
  completar::LineCopier copier;
  std::string copy;
  std::uint32_t state = seed | 1;
  for (std::size_t pos = 0; pos < source.size();) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    const std::size_t length = std::min<std::size_t>(1 + state % 16, source.size() - pos);
    copier.Copy(std::string_view(source).substr(pos, length), copy);
    pos += length;
  }
  copier.Finish(copy);

  FUZZ_CHECK(copy == CopyLineByLine(source));
  return 0;
}
