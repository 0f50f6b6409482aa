// Judging what the query tool printed, line by line, as it comes: the text of a log once decoded,
// or the output of a line of the batch taken from its transcript.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "outcome/query_tool_log.h"

namespace completar {

// The texts of the failures that are not an error quoted from the output.
inline constexpr char kCutLog[] = "registro cortado";
inline constexpr char kLogTooLarge[] = "registro demasiado grande";

class QueryToolOutputJudge {
 public:
  // The next piece of the text, in UTF-8. A line may run over several pieces; CR LF, a lone CR
  // and a lone LF each end a line. Of a very long line only its start is kept, so that memory
  // stays bounded whatever the text.
  void Take(std::string_view utf8_piece);

  // True once the verdict is known, whatever text follows.
  bool Decided() const { return error_.has_value(); }

  // The verdict on everything taken; call it once, after the last piece.
  LogVerdict Finish();

 private:
  struct Header {
    std::string line;
    long long severity;
  };

  void AppendToLine(std::string_view bytes);
  void TakeLine(std::string_view line);

  std::string line_;       // the current line so far
  bool after_cr_ = false;  // the last piece ended with CR: a LF that starts the next one is its
  std::optional<Header> header_;  // a message header whose text has not come yet
  std::optional<std::string> error_;
};

}  // namespace completar
