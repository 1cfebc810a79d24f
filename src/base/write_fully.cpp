#include "base/write_fully.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

int writeFully(int fd, std::string_view bytes, std::size_t chunk) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), chunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write() returning 0 for a non-empty buffer would loop forever.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}
