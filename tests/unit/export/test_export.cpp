// The plain-text export of the listing: markers dropped, CR LF after every
// line, and failures reported rather than passed over.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "basic/slist.h"
#include "export/export.h"

namespace fs = std::filesystem;

namespace {

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (fs::path(::testing::TempDir()) / "kelmot-export.txt").string();
        fs::remove(path_);
    }
    void TearDown() override { fs::remove(path_); }

    void fill(const std::vector<std::string>& lines) {
        list.removeAll();
        for (const std::string& line : lines) list.add(reinterpret_cast<const u8*>(line.c_str()));
    }

    std::string written() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    SList list;
    std::string path_;
};

struct ExportCase {
    const char* name;
    std::vector<std::string> lines;
    std::string bytes;
    friend void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }
};

class ExportBytes : public ExportTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportBytes, OneTextLinePerDisplayLine) {
    fill(GetParam().lines);
    std::string error;
    ASSERT_TRUE(exportListing(list, path_, FileIdentity{}, error)) << error;
    EXPECT_EQ(written(), GetParam().bytes);
    EXPECT_TRUE(fs::exists(path_));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExportBytes,
    ::testing::Values(
        ExportCase{"EmptyList", {}, ""},
        ExportCase{"MarkersDropped", {"\x05" "10 \x02PRINT\x01 \x03[13]"}, "10 PRINT [13]\r\n"},
        ExportCase{"AllLowCodesDropped", {"\x01\x1F" "a\x09" "b\x0D\x0B" "c\x08"}, "abc\r\n"},
        ExportCase{"InverseVideoBetweenGuillemets", {"\x01" "a\x0A" "bc\x01" "d\x0A" "e", "\x0A\x01"}, "a\xAE" "bc\xAF" "d\xAE" "e\xAF\r\n\r\n"},
        ExportCase{"EmptyDisplayLine", {"\x01", ""}, "\r\n\r\n"},
        ExportCase{"HighBytesUnchanged", {"\x01\x80\x9F\xC4\xFF"}, "\x80\x9F\xC4\xFF\r\n"},
        ExportCase{"WrappedLinesStaySeparate", {"\x05" "10 \x01" "AAAA", "\x01    BBBB"},
                   "10 AAAA\r\n    BBBB\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTest, SavingTwiceKeepsOnlyTheSecondListing) {
    std::string error;
    fill({"\x01" "a much longer first listing", "\x01second line"});
    ASSERT_TRUE(exportListing(list, path_, FileIdentity{}, error)) << error;
    fill({"\x01" "b"});
    ASSERT_TRUE(exportListing(list, path_, FileIdentity{}, error)) << error;
    EXPECT_EQ(written(), "b\r\n");
}

// The program's own file, however it is named, is never replaced; any
// other existing file is.
TEST_F(ExportTest, NeverReplacesTheViewedFile) {
    const fs::path dir = fs::path(path_).parent_path();
    const fs::path program = dir / "victim.hobeta";
    std::ofstream(program, std::ios::binary) << std::string("\x00\x01program bytes", 15);
    fs::remove(dir / "victim-link");
    fs::remove(dir / "victim-hard");
    fs::create_symlink(program, dir / "victim-link");
    fs::create_hard_link(program, dir / "victim-hard");
    const FileIdentity viewed = identityOf(program.string());
    ASSERT_TRUE(viewed.known);
    fill({"\x01" "10 PRINT"});

    for (const fs::path& name : {program, dir / "victim-link", dir / "victim-hard", dir / "." / "victim.hobeta"}) {
        std::string error;
        EXPECT_FALSE(exportListing(list, name.string(), viewed, error)) << name;
        EXPECT_EQ(error, kViewedFileReason);
    }
    std::ifstream in(program, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x00\x01program bytes", 15));
    EXPECT_TRUE(fs::is_symlink(dir / "victim-link"));

    std::string error;
    EXPECT_TRUE(exportListing(list, path_, viewed, error)) << error;
    EXPECT_EQ(written(), "10 PRINT\r\n");
    for (const char* name : {"victim.hobeta", "victim-link", "victim-hard"}) fs::remove(dir / name);
}

struct FailureCase {
    const char* name;
    std::string path;  // "{tmp}" stands for the temporary directory
    int error;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class ExportFailure : public ExportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExportFailure, ReportsTheReason) {
    std::string path = GetParam().path;
    if (path.starts_with("{tmp}")) path.replace(0, 5, ::testing::TempDir());
    if (path.starts_with("/dev/") && !fs::exists(path)) GTEST_SKIP() << path << " missing";
    fill({"\x01" "10 PRINT", "\x01" "20 STOP"});
    std::string error;
    EXPECT_FALSE(exportListing(list, path, FileIdentity{}, error));
    EXPECT_EQ(error, std::strerror(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Places, ExportFailure,
    ::testing::Values(FailureCase{"NoSuchDirectory", "{tmp}/kelmot-no-such-dir/out.txt", ENOENT},
                      FailureCase{"ADirectory", "{tmp}", EISDIR},
                      FailureCase{"FullDisk", "/dev/full", ENOSPC}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
