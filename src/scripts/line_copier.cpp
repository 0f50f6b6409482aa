#include "scripts/line_copier.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "platform/code_pages.h"

namespace completar {

namespace {

// The bytes that the given characters have in the ANSI code page; none for a character that it
// cannot hold.
std::vector<char> AnsiBytesOf(std::initializer_list<std::string_view> characters) {
  std::vector<char> bytes;
  for (std::string_view character : characters) {
    try {
      const std::string ansi = Utf8ToAnsi(character);
      if (ansi.size() == 1) bytes.push_back(ansi[0]);
    } catch (const UnrepresentableTextError&) {
    }
  }
  return bytes;
}

bool Contains(const std::vector<char>& bytes, char byte) {
  return std::find(bytes.begin(), bytes.end(), byte) != bytes.end();
}

}  // namespace

LineCopier::LineCopier()
    : pair_first_(AnsiBytesOf({"ÿ", "Ÿ"})), pair_second_(AnsiBytesOf({"þ", "Þ"})) {}

void LineCopier::Copy(std::string_view in, std::string& out) {
  next_pair_first_ = FindPairFirst(in, 0);
  std::size_t i = 0;
  while (i < in.size()) {
    if (!after_cr_ && !holding_first_) {
      const std::size_t end = EndOfPlainRun(in, i);
      if (end > i) {
        out.append(in.substr(i, end - i));
        line_open_ = !(end - i >= 2 && in[end - 2] == '\r' && in[end - 1] == '\n');
        i = end;
        continue;
      }
    }
    CopyByte(in[i++], out);
  }
}

void LineCopier::Finish(std::string& out) {
  if (holding_first_) out += held_;
  holding_first_ = false;
  if (line_open_) out += "\r\n";
  line_open_ = false;
}

std::size_t LineCopier::EndOfPlainRun(std::string_view in, std::size_t from) {
  if (next_pair_first_ < from) next_pair_first_ = FindPairFirst(in, from);
  const std::size_t limit = next_pair_first_;
  for (std::size_t pos = from; pos < limit;) {
    const void* cr = std::memchr(in.data() + pos, '\r', limit - pos);
    if (cr == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - in.data());
    if (at + 1 >= in.size() || in[at + 1] != '\n') return at;
    pos = at + 2;
  }
  return limit;
}

std::size_t LineCopier::FindPairFirst(std::string_view in, std::size_t from) const {
  std::size_t found = in.size();
  for (char byte : pair_first_) {
    const void* at = std::memchr(in.data() + from, byte, found - from);
    if (at != nullptr) found = static_cast<const char*>(at) - in.data();
  }
  return found;
}

void LineCopier::CopyByte(char byte, std::string& out) {
  if (after_cr_) {
    after_cr_ = false;
    if (byte == '\n') return;  // the LF of a CR LF
  }
  if (holding_first_) {
    holding_first_ = false;
    if (Contains(pair_second_, byte)) return;  // the pair is dropped
    out += held_;
  }
  if (byte == '\r') {
    out += "\r\n";
    after_cr_ = true;
    line_open_ = false;
    return;
  }
  line_open_ = true;
  if (Contains(pair_first_, byte)) {
    holding_first_ = true;
    held_ = byte;
    return;
  }
  out += byte;
}

}  // namespace completar
