// Writing all of a buffer to a file descriptor, however the kernel splits
// the writes.
#pragma once

#include <cstddef>
#include <string_view>

// The most one write() call is handed; the kernel caps a single call near
// 2 GiB anyway, and a bounded size keeps the short-write loop simple.
inline constexpr std::size_t kMaxWriteChunk = std::size_t{1} << 30;

// Writes all of `bytes` to `fd`, going on after short writes and EINTR,
// at most `chunk` bytes a call. Returns 0 or the errno of the write() that
// failed (EIO for one that wrote nothing).
int writeFully(int fd, std::string_view bytes, std::size_t chunk = kMaxWriteChunk);
