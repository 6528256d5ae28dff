// Writing a whole buffer to a file descriptor, shared by the stores that
// replace their files through a temporary copy.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>

namespace eng::detail {

// Writes all of `data` to `fd`, retrying short and interrupted writes.
inline bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace eng::detail
