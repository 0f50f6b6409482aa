#include "outcome/run_report.h"

#include <algorithm>

namespace completar {

namespace {

// Letters, digits and every byte of a UTF-8 sequence belong to a word.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z') || byte == '_';
}

std::string MaskWord(std::string_view text, std::string_view secret) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(secret, from)) != std::string_view::npos;) {
    const std::size_t end = at + secret.size();
    const bool word_start = at == 0 || !IsWordByte(text[at - 1]) || !IsWordByte(secret.front());
    const bool word_end =
        end == text.size() || !IsWordByte(text[end]) || !IsWordByte(secret.back());
    result.append(text.substr(from, at - from));
    result += word_start && word_end ? std::string_view("****") : secret;
    from = end;
  }
  result.append(text.substr(from));
  return result;
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

void RunReport::AddSecret(const std::string& secret) {
  if (secret.empty()) return;
  secrets_.push_back(secret);
  // Longer ones first, so that a password that holds a shorter one is masked whole.
  std::sort(secrets_.begin(), secrets_.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string RunReport::Masked(std::string_view text) const {
  std::string masked(text);
  for (const std::string& secret : secrets_) masked = MaskWord(masked, secret);
  return masked;
}

void RunReport::Failure(const std::string& record_line) {
  record_.Append(Masked(record_line));
  ++failed_steps_;
}

void RunReport::StepFailed(std::string_view step, std::string_view reason) {
  Failure("  paso fallido: " + std::string(step) + ": " + std::string(reason));
}

void RunReport::QueryToolRunJudged(std::string_view script, std::string_view log,
                                   const LogVerdict& verdict) {
  const std::string run = "  consulta " + std::string(script) + ", registro " + std::string(log);
  switch (verdict.kind) {
    case LogVerdict::Kind::kGood:
      record_.Append(Masked(run + ": correcta"));
      return;
    case LogVerdict::Kind::kError:
      Failure(run + ": error: " + verdict.error);
      return;
    case LogVerdict::Kind::kMissing:
      Failure(run + ": falta el registro; la consulta no se ha ejecutado o no ha terminado");
      return;
    case LogVerdict::Kind::kUnreadable:
      Failure(run + ": no se puede leer el registro: " + verdict.error);
      return;
  }
}

void RunReport::StatementNotJudged(std::string_view statement) {
  record_.Append("  instrucción " + std::string(statement) +
                 ": resultado desconocido (no deja registro)");
}

void RunReport::Note(std::string_view line) { record_.Append(Masked(line)); }

std::string RunReport::FailureNotice() const {
  std::string notice = failed_steps_ == 1 ? "Ha fallado 1 paso."
                                          : "Han fallado " + std::to_string(failed_steps_) + " pasos.";
  // The name alone: a whole path would not fit in the window.
  if (!record_.path().empty()) {
    notice += " El detalle está en " + std::string(FileNameOf(record_.path())) + ".";
  }
  return notice;
}

}  // namespace completar
