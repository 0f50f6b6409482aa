// A query-tool log's bytes as UTF-8 text, piece by piece, in the encoding the log is in. The tool
// writes UTF-16 LE with -u (with a byte-order mark or without one), and otherwise the console's
// code page: the OEM page, the ANSI page or UTF-8, depending on the system and on how it was
// started.
#pragma once

#include <string>
#include <string_view>

namespace completar {

class LogDecoder {
 public:
  // The next bytes of the log as UTF-8, written over `text`. The first piece must hold the log's
  // start: its first 4 KB or the whole log. A character cut between two pieces is kept for the
  // next one; one left incomplete at the end of the log was cut with it and is dropped.
  void Decode(std::string_view bytes, std::string& text);

 private:
  enum class Encoding {
    kUnknown,     // no bytes seen yet
    kAsciiSoFar,  // 8-bit text with only ASCII so far: any 8-bit encoding reads it the same
    kUtf16Le,
    kUtf8,
    kAnsi,
    kOem,
  };

  void TellEncodingFromStart(std::string_view& bytes);
  void TellEightBitEncoding(std::string_view from_first_high_byte);

  Encoding encoding_ = Encoding::kUnknown;
  std::string carry_;  // the start of a character whose end comes with the next piece
};

}  // namespace completar
