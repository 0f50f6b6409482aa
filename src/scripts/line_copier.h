// The line rules of a script copy, on bytes of the ANSI code page: CR and CR LF end a line, a
// lone LF does not, a last line without an end is a line too, every line of the copy ends with
// CR LF, and the pair "ÿþ" is removed whatever its letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace completar {

// Turns the source's bytes into the copy's, chunk by chunk, holding only the state that a line
// end or a pair split between two chunks needs. Most of a script is lines that end with CR LF
// and hold no pair: those bytes are copied in long runs, found with memchr.
class LineCopier {
 public:
  LineCopier();

  // Appends to `out` the copy of the next chunk of the source.
  void Copy(std::string_view in, std::string& out);
  // Ends the last line when the source left it without an end.
  void Finish(std::string& out);

 private:
  // The end of the bytes from `from` on that are copied unchanged: up to the next byte that may
  // start the pair, or the next CR that is not followed by its LF within this chunk.
  std::size_t EndOfPlainRun(std::string_view in, std::size_t from);
  std::size_t FindPairFirst(std::string_view in, std::size_t from) const;
  void CopyByte(char byte, std::string& out);

  const std::vector<char> pair_first_;
  const std::vector<char> pair_second_;
  std::size_t next_pair_first_ = 0;  // where the pair may start next in the current chunk
  bool after_cr_ = false;            // the last byte was a CR: an LF right after it belongs to it
  bool holding_first_ = false;  // the last byte may start the pair; written once the next is known
  char held_ = 0;
  bool line_open_ = false;  // a line has begun and its end has not been read yet
};

}  // namespace completar
