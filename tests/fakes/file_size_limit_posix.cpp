#include <sys/resource.h>

#include <csignal>

#include "fakes/file_size_limit.h"

namespace completar::testing {

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uintmax_t bytes) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_max < bytes) return;
  previous_limit_ = limit.rlim_cur;
  // SIGXFSZ would end the process; ignored, the write reports EFBIG as a full disk would.
  previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = bytes;
  active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  if (!active_) std::signal(SIGXFSZ, previous_handler_);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  if (!active_) return;
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previous_limit_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous_handler_);
}

}  // namespace completar::testing
