// A full disk for the test's own files: while it lives, this process cannot make a file larger
// than the limit, and a write past it fails with EFBIG instead of ending the process. Nothing
// outside the test's folders is touched, unlike a write into a device such as /dev/full.
#pragma once

#include <cstdint>

namespace completar::testing {

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(std::uintmax_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  // False where the platform has no such limit (Windows): the test has nothing to check there.
  bool active() const { return active_; }

 private:
  bool active_ = false;
  std::uintmax_t previous_limit_ = 0;
  void (*previous_handler_)(int) = nullptr;
};

}  // namespace completar::testing
