// Messages through TextOut: into a string at once; to a descriptor a line
// at a time, the rest when flushed or at the end; numbers in decimal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "base/split_lines.h"
#include "base/text_out.h"

namespace {

// What is waiting in the pipe's read end, without blocking.
std::string drain(int fd) {
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    return got;
}

}  // namespace

TEST(TextOut, GathersIntoAStringWithNumbersInDecimal) {
    std::string text;
    TextOut out(text);
    out << "kelmot: " << std::string("file") << ' ' << 42 << ' ' << -7 << ' ' << std::size_t{65536} << ' '
        << std::uint8_t{200} << std::string_view(" end");
    EXPECT_EQ(text, "kelmot: file 42 -7 65536 200 end");
}

TEST(TextOut, WritesToADescriptorALineAtATime) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_NONBLOCK), 0);
    {
        TextOut out(pipeEnds[1]);
        out << "first " << 1;
        EXPECT_EQ(drain(pipeEnds[0]), "");
        out << "\nsecond";
        EXPECT_EQ(drain(pipeEnds[0]), "first 1\n");
        out.flush();
        EXPECT_EQ(drain(pipeEnds[0]), "second");
        out << "third, at the end";
    }
    EXPECT_EQ(drain(pipeEnds[0]), "third, at the end");
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(SplitLines, CutsAtNewlinesAsReadingLineByLineDoes) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(splitLines(""), Lines{});
    EXPECT_EQ(splitLines("one"), Lines{"one"});
    EXPECT_EQ(splitLines("one\n"), Lines{"one"});
    EXPECT_EQ(splitLines("one\n\nthree\n"), (Lines{"one", "", "three"}));
    EXPECT_EQ(splitLines("\n"), Lines{""});
}
