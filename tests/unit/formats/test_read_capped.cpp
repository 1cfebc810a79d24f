// Reading a named file never waits: a terminal nobody types into (here a
// pseudo-terminal) is refused at once as one that would make it wait,
// while a pipe with a slow writer is waited for.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "formats/read_capped.h"

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

TEST(ReadCapped, ATerminalWithNothingTypedIsRefusedAtOnce) {
    const Descriptor master{::posix_openpt(O_RDWR | O_NOCTTY)};
    ASSERT_GE(master.fd, 0);
    ASSERT_EQ(::grantpt(master.fd), 0);
    ASSERT_EQ(::unlockpt(master.fd), 0);
    const std::string terminal = ::ptsname(master.fd);
    const CappedRead read = readCapped(terminal.c_str(), 1024);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.wouldWait);
}

TEST(ReadCapped, APipeIsWaitedFor) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const Descriptor reader{ends[0]};
    std::thread writer([fd = ends[1]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(::write(fd, "late", 4), 4);
        ::close(fd);
    });
    const std::string path = "/proc/self/fd/" + std::to_string(reader.fd);
    const CappedRead read = readCapped(path.c_str(), 1024);
    writer.join();
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "late");
}

}  // namespace
