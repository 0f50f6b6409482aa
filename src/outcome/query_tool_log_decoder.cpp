#include "outcome/query_tool_log_decoder.h"

#include <algorithm>

#include "base/text.h"
#include "base/utf16le.h"
#include "platform/code_pages.h"

namespace completar {

namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// How much of the log's start tells UTF-16 from 8-bit text.
constexpr std::size_t kStartSample = 4096;

constexpr char32_t kReplacement = 0xFFFD;

// 8-bit and UTF-8 text hold no zero bytes; UTF-16 LE text holds one in every character of the
// ASCII range (the digits, blanks and commas of every line), at its odd offset.
bool ZeroBytesSayUtf16Le(std::string_view start) {
  std::size_t even = 0;
  std::size_t odd = 0;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (start[i] == '\0') ++(i % 2 == 0 ? even : odd);
  }
  return odd > even;
}

std::size_t FirstHighByte(std::string_view bytes) {
  return static_cast<std::size_t>(
      std::find_if(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }) -
      bytes.begin());
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (DecodeAt(bytes, pos) >= kStrayByte) return false;
  }
  return true;
}

// The text as it is, with U+FFFD for each byte that starts no well-formed sequence.
void AppendWellFormedUtf8(std::string_view bytes, std::string& text) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t ascii_end = std::min(bytes.size(), pos + FirstHighByte(bytes.substr(pos)));
    text.append(bytes.substr(pos, ascii_end - pos));
    pos = ascii_end;
    if (pos == bytes.size()) return;
    const std::size_t start = pos;
    if (DecodeAt(bytes, pos) >= kStrayByte) {
      AppendUtf8(text, kReplacement);
    } else {
      text.append(bytes.substr(start, pos - start));
    }
  }
}

// Letters of the scripts that 8-bit code pages hold (Latin, Greek, Cyrillic, Hebrew, Arabic,
// and the double-byte pages' Japanese, Chinese and Korean), as against the signs, box-drawing
// pieces and controls that the wrong page makes of them.
bool IsLetter(char32_t c) {
  return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x386 && c <= 0x6FF) ||
         (c >= 0x3040 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

std::size_t LetterCount(std::string_view utf8) {
  std::size_t letters = 0;
  for (std::size_t pos = 0; pos < utf8.size();) letters += IsLetter(DecodeAt(utf8, pos)) ? 1 : 0;
  return letters;
}

}  // namespace

void LogDecoder::TellEncodingFromStart(std::string_view& bytes) {
  if (bytes.starts_with(kUtf16LeMark)) {
    encoding_ = Encoding::kUtf16Le;
    bytes.remove_prefix(kUtf16LeMark.size());
  } else if (bytes.starts_with(kUtf8Mark)) {
    encoding_ = Encoding::kUtf8;
    bytes.remove_prefix(kUtf8Mark.size());
  } else if (ZeroBytesSayUtf16Le(bytes.substr(0, kStartSample))) {
    encoding_ = Encoding::kUtf16Le;
  } else {
    encoding_ = Encoding::kAsciiSoFar;
  }
}

// Told from the first piece with bytes beyond ASCII: UTF-8 when they are well-formed UTF-8,
// otherwise the page that reads more of them as letters. Spanish text in 850 reads as signs in
// 1252 ("L¡nea", "sesi¢n"), while some letters of 1252 text are letters in 850 too ("í" reads
// "Ý"): so a tie goes to the ANSI page.
void LogDecoder::TellEightBitEncoding(std::string_view from_first_high_byte) {
  if (IsValidUtf8(from_first_high_byte.substr(0, WholeCharactersLength(from_first_high_byte)))) {
    encoding_ = Encoding::kUtf8;
    return;
  }
  const bool oem_reads_more_letters =
      LetterCount(OemToUtf8(from_first_high_byte)) > LetterCount(AnsiToUtf8(from_first_high_byte));
  encoding_ = oem_reads_more_letters ? Encoding::kOem : Encoding::kAnsi;
}

void LogDecoder::Decode(std::string_view bytes, std::string& text) {
  text.clear();
  if (encoding_ == Encoding::kUnknown) TellEncodingFromStart(bytes);
  if (encoding_ == Encoding::kAsciiSoFar) {
    const std::size_t high = FirstHighByte(bytes);
    text.append(bytes.substr(0, high));
    if (high == bytes.size()) return;
    bytes.remove_prefix(high);
    TellEightBitEncoding(bytes);
  }
  std::string joined;
  if (!carry_.empty()) {
    joined = carry_ + std::string(bytes);
    bytes = joined;
    carry_.clear();
  }
  std::size_t whole = bytes.size();
  switch (encoding_) {
    case Encoding::kUtf16Le:
      whole -= whole % 2;
      // A high surrogate waits for its low half.
      if (whole >= 2 && (static_cast<unsigned char>(bytes[whole - 1]) & 0xFC) == 0xD8) whole -= 2;
      text += Utf16LeToUtf8(bytes.substr(0, whole));
      break;
    case Encoding::kUtf8:
      whole = WholeCharactersLength(bytes);
      AppendWellFormedUtf8(bytes.substr(0, whole), text);
      break;
    case Encoding::kAnsi:
      text += AnsiToUtf8(bytes);
      break;
    case Encoding::kOem:
      text += OemToUtf8(bytes);
      break;
    case Encoding::kUnknown:
    case Encoding::kAsciiSoFar:
      break;
  }
  carry_.assign(bytes.substr(whole));
}

}  // namespace completar
