// Replacing a file's content: the program file being viewed is never
// touched, a failed write leaves the old file as it was with no temporary
// file behind, and links, devices and FIFOs are written through rather than
// replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "export/safe_write.h"

namespace fs = std::filesystem;

// Readable statuses in failure messages (found by argument-dependent lookup).
static void PrintTo(WriteStatus status, std::ostream* os) {
    switch (status) {
        case WriteStatus::Written: *os << "Written"; return;
        case WriteStatus::IsProtectedFile: *os << "IsProtectedFile"; return;
        case WriteStatus::IsReadOnly: *os << "IsReadOnly"; return;
        case WriteStatus::IsOthersFile: *os << "IsOthersFile"; return;
        case WriteStatus::Failed: *os << "Failed"; return;
    }
}

namespace {

class TestFd {
public:
    explicit TestFd(int fd) : fd_(fd) {}
    TestFd(const TestFd&) = delete;
    TestFd& operator=(const TestFd&) = delete;
    ~TestFd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Sets the umask for one test and puts the old one back.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;
    ~UmaskGuard() { ::umask(old_); }

private:
    mode_t old_;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void makeFile(const fs::path& path, const std::string& content, mode_t mode) {
    std::ofstream(path, std::ios::binary) << content;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

ino_t inodeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

mode_t typeOf(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Every name under `dir`, without following links: a stray temporary file
// or an unexpected new file shows up here.
std::set<std::string> entriesOf(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.insert(entry.path().lexically_relative(dir).string());
    return names;
}

std::string errorName(int error) { return std::to_string(error) + " " + std::strerror(error); }

void expectResult(const WriteResult& result, WriteStatus status, int error = 0) {
    EXPECT_EQ(result.status, status);
    if (status == WriteStatus::Failed) {
        EXPECT_EQ(errorName(result.error), errorName(error));
    }
}

class SafeWriteTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "safe-write-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // A fresh directory for one case of a table.
    fs::path caseDir(std::size_t index) const {
        const fs::path dir = dir_ / ("case" + std::to_string(index));
        fs::create_directory(dir);
        return dir;
    }

    fs::path dir_;
};

std::string binaryBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

TEST_F(SafeWriteTest, WritesExactBytesAndKeepsOrSetsPermissions) {
    struct Case {
        const char* what;
        std::string name;
        std::optional<std::string> old;  // content of an existing file
        mode_t oldMode;
        mode_t umask;
        std::string bytes;
        mode_t expectedMode;
    };
    const Case cases[] = {
        {"new file under umask 022", "file", {}, 0, 022, "10 PRINT \"HI\"\r\n", 0644},
        {"new empty file under umask 077", "file", {}, 0, 077, "", 0600},
        {"new binary file without umask", "file", {}, 0, 0, binaryBytes(300000), 0666},
        {"name too long for a longer temporary name", std::string(255, 'n'), {}, 0, 022, "x", 0644},
        {"0640 kept under umask 0, longer old content cut", "file", "old content, longer", 0640, 0,
         "new", 0640},
        {"0604 kept under umask 077", "file", "old", 0604, 077, "replacement text", 0604},
        {"executable bits kept", "file", "#!", 0755, 022, "x", 0755},
        {"emptied", "file", "old", 0600, 022, "", 0600},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const fs::path dir = caseDir(i);
        const fs::path file = dir / c.name;
        if (c.old) makeFile(file, *c.old, c.oldMode);
        const UmaskGuard mask(c.umask);

        expectResult(writeReplacing(file.string(), c.bytes, {}), WriteStatus::Written);

        EXPECT_EQ(readFile(file), c.bytes);
        EXPECT_EQ(modeOf(file), c.expectedMode);
        EXPECT_EQ(entriesOf(dir), std::set<std::string>{c.name});
    }
}

TEST_F(SafeWriteTest, ShortWritesAreContinuedToTheEnd) {
    const fs::path file = dir_ / "file";
    const std::string bytes = binaryBytes(100000);
    WriteHooks shortWrites;
    shortWrites.writeChunk = 999;

    expectResult(writeReplacing(file.string(), bytes, {}, shortWrites), WriteStatus::Written);
    EXPECT_TRUE(readFile(file) == bytes);
}

// Links are written through: the file at the end of the chain gets the new
// content (keeping its mode) and every link still points where it did.
TEST_F(SafeWriteTest, FollowsSymlinksAndLeavesThemInPlace) {
    struct Link {
        std::string name;
        std::string text;  // a leading '@' stands for the case's directory
    };
    struct Case {
        const char* what;
        std::vector<Link> links;
        bool fileExists;
        std::string writeVia;
        std::string realFile;
    };
    const Case cases[] = {
        {"link to an existing file", {{"link", "file"}}, true, "link", "file"},
        {"dangling link creates its target", {{"link", "new"}}, false, "link", "new"},
        {"chain of links", {{"a", "b"}, {"b", "file"}}, true, "a", "file"},
        {"absolute link into a subdirectory", {{"link", "@/sub/file"}}, true, "link", "sub/file"},
        {"dangling link into a subdirectory", {{"link", "sub/new"}}, false, "link", "sub/new"},
        {"relative link inside a linked directory", {{"dirlink", "sub"}, {"sub/link", "../file"}},
         true, "dirlink/link", "file"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const fs::path dir = caseDir(i);
        fs::create_directory(dir / "sub");
        if (c.fileExists) makeFile(dir / c.realFile, "old", 0640);
        std::set<std::string> expectedEntries{"sub", c.realFile};
        std::vector<std::pair<fs::path, std::string>> made;  // link and its text
        for (const Link& link : c.links) {
            const std::string text =
                link.text[0] == '@' ? dir.string() + link.text.substr(1) : link.text;
            fs::create_symlink(text, dir / link.name);
            made.emplace_back(dir / link.name, text);
            expectedEntries.insert(link.name);
        }

        expectResult(writeReplacing((dir / c.writeVia).string(), "new", {}), WriteStatus::Written);

        EXPECT_EQ(readFile(dir / c.realFile), "new");
        if (c.fileExists) {
            EXPECT_EQ(modeOf(dir / c.realFile), 0640u);
        }
        for (const auto& [link, text] : made) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link).string(), text);
        }
        EXPECT_EQ(entriesOf(dir), expectedEntries);
    }
}

// However the viewed program file is named, it stays byte for byte the same.
TEST_F(SafeWriteTest, NeverWritesTheProtectedFile) {
    const std::string program("\x00\x0a\x05\x00\xf5\"A\"\x0d\x80", 10);
    const fs::path file = dir_ / "prog.bas";
    makeFile(file, program, 0644);
    fs::create_directory(dir_ / "sub");
    fs::create_symlink("prog.bas", dir_ / "link");
    fs::create_hard_link(file, dir_ / "hard");
    const std::set<std::string> before = entriesOf(dir_);
    const TestFd open(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_GE(open.get(), 0);

    struct Case {
        const char* what;
        std::string via;
        FileIdentity identity;
    };
    const Case cases[] = {
        {"same path", "prog.bas", identityOf(file.string())},
        {"path through ..", "sub/../prog.bas", identityOf(file.string())},
        {"symlink", "link", identityOf(file.string())},
        {"hard link", "hard", identityOf(file.string())},
        {"identity of an open descriptor", "prog.bas", identityOf(open.get())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.identity.known);
        expectResult(writeReplacing((dir_ / c.via).string(), "listing", c.identity),
                     WriteStatus::IsProtectedFile);
        EXPECT_EQ(readFile(file), program);
        EXPECT_EQ(entriesOf(dir_), before);
        EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
    }
}

TEST_F(SafeWriteTest, AnEqualCopyIsNotTheProtectedFile) {
    makeFile(dir_ / "prog.bas", "same", 0644);
    makeFile(dir_ / "copy.bas", "same", 0644);

    expectResult(writeReplacing((dir_ / "copy.bas").string(), "listing",
                                identityOf((dir_ / "prog.bas").string())),
                 WriteStatus::Written);
    EXPECT_EQ(readFile(dir_ / "copy.bas"), "listing");
    EXPECT_EQ(readFile(dir_ / "prog.bas"), "same");
}

// Names no file can be written to: reported with the reason, nothing
// created, nothing changed.
TEST_F(SafeWriteTest, ReportsUnwritablePathsWithoutCreatingAnything) {
    makeFile(dir_ / "plain", "plain", 0644);
    fs::create_directory(dir_ / "sub");
    fs::create_symlink("loop2", dir_ / "loop1");
    fs::create_symlink("loop1", dir_ / "loop2");
    const std::set<std::string> before = entriesOf(dir_);

    struct Case {
        const char* what;
        std::string path;
        int error;
    };
    const Case cases[] = {
        {"missing directory", "nodir/file", ENOENT},
        {"directory part is a file", "plain/file", ENOTDIR},
        {"symlink loop", "loop1", ELOOP},
        {"an existing directory", "sub", EISDIR},
        {"a name ending in a slash", "newdir/", EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectResult(writeReplacing((dir_ / c.path).string(), "x", {}), WriteStatus::Failed,
                     c.error);
        EXPECT_EQ(entriesOf(dir_), before);
        EXPECT_EQ(readFile(dir_ / "plain"), "plain");
    }
}

// Devices are written through their own inode: renaming a file over one
// would turn it into a plain file (and, as root, nothing would stop that).
TEST_F(SafeWriteTest, WritesDevicesInPlace) {
    if (typeOf("/dev/full") != S_IFCHR || typeOf("/dev/null") != S_IFCHR)
        GTEST_SKIP() << "needs /dev/full and /dev/null";
    fs::create_symlink("/dev/full", dir_ / "full-link");
    const auto tempsInDev = [] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator("/dev")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".full.", 0) == 0 || name.rfind(".null.", 0) == 0) names.insert(name);
        }
        return names;
    };
    const std::set<std::string> before = tempsInDev();

    struct Case {
        const char* what;
        std::string path;
        WriteStatus status;
        int error;
        std::string device;
    };
    const Case cases[] = {
        {"full device", "/dev/full", WriteStatus::Failed, ENOSPC, "/dev/full"},
        {"link to the full device", (dir_ / "full-link").string(), WriteStatus::Failed, ENOSPC,
         "/dev/full"},
        {"null device", "/dev/null", WriteStatus::Written, 0, "/dev/null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectResult(writeReplacing(c.path, "listing", {}), c.status, c.error);
        EXPECT_EQ(typeOf(c.device), static_cast<mode_t>(S_IFCHR));
        EXPECT_EQ(tempsInDev(), before);
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "full-link"));
}

TEST_F(SafeWriteTest, FifoWithoutReaderFailsInsteadOfWaiting) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);

    auto pending = std::async(std::launch::async,
                              [&] { return writeReplacing(fifo.string(), "listing", {}); });
    if (pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // A reader lets the stuck open() return, so the test ends either way.
        const TestFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        pending.wait();
        FAIL() << "writing to a FIFO without a reader waited for one";
    }
    expectResult(pending.get(), WriteStatus::Failed, ENXIO);
    EXPECT_EQ(typeOf(fifo), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(entriesOf(dir_), std::set<std::string>{"fifo"});
}

// More than a pipe holds, so the writes must wait for the reader rather than
// fail once the pipe is full.
TEST_F(SafeWriteTest, FifoWithReaderReceivesEverything) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << std::strerror(errno);
    const TestFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE(reader.get(), 0);
    // A second writer keeps the reader from seeing the end of the data
    // before writeReplacing has even opened the FIFO.
    TestFd holder(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_GE(holder.get(), 0);
    ASSERT_EQ(::fcntl(reader.get(), F_SETFL, 0), 0);
    auto received = std::async(std::launch::async, [fd = reader.get()] {
        std::string data;
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) data.append(buf, static_cast<std::size_t>(n));
        return data;
    });
    const std::string bytes = binaryBytes(1 << 20);

    const WriteResult result = writeReplacing(fifo.string(), bytes, {});
    holder.reset();

    expectResult(result, WriteStatus::Written);
    EXPECT_TRUE(received.get() == bytes);
    EXPECT_EQ(typeOf(fifo), static_cast<mode_t>(S_IFIFO));
}

// A write that fails at any step keeps the old file as it was (or creates
// none) and leaves no temporary file behind.
TEST_F(SafeWriteTest, FailedStepKeepsOldFileAndCleansUp) {
    struct Step {
        WriteStep step;
        int error;
    };
    const Step steps[] = {{WriteStep::Write, ENOSPC}, {WriteStep::Fsync, EIO},
                          {WriteStep::Close, EDQUOT}, {WriteStep::Rename, EXDEV},
                          {WriteStep::CreateTemp, ENOSPC}};
    std::size_t index = 0;
    for (const Step& s : steps) {
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(s.step)
                                            << (exists ? ", existing file" : ", new file"));
            const fs::path dir = caseDir(index++);
            if (exists) makeFile(dir / "file", "old content", 0640);
            const std::set<std::string> before = entriesOf(dir);

            const WriteHooks failure{s.step, s.error};
            expectResult(writeReplacing((dir / "file").string(), "new content", {}, failure),
                         WriteStatus::Failed, s.error);

            EXPECT_EQ(entriesOf(dir), before);
            if (exists) {
                EXPECT_EQ(readFile(dir / "file"), "old content");
                EXPECT_EQ(modeOf(dir / "file"), 0640u);
            }
        }
    }
}

// A directory that refuses new files leaves only the in-place write, and
// only for a file that already exists.
TEST_F(SafeWriteTest, RefusedTemporaryFileFallsBackToWritingInPlace) {
    const fs::path existing = dir_ / "existing";
    makeFile(existing, "old content, longer than the new", 0640);
    const ino_t inode = inodeOf(existing);
    const WriteHooks refused{WriteStep::CreateTemp, EACCES};

    expectResult(writeReplacing(existing.string(), "new", {}, refused), WriteStatus::Written);
    EXPECT_EQ(readFile(existing), "new");
    EXPECT_EQ(inodeOf(existing), inode);
    EXPECT_EQ(modeOf(existing), 0640u);

    expectResult(writeReplacing((dir_ / "new").string(), "new", {}, refused), WriteStatus::Failed,
                 EACCES);
    EXPECT_EQ(entriesOf(dir_), std::set<std::string>{"existing"});
}

// A file its owner may not write, or someone else's, is never replaced,
// whoever runs this (root too), directly or through a link.
TEST_F(SafeWriteTest, LeavesReadOnlyAndOtherUsersFilesAlone) {
    struct Case {
        const char* what;
        mode_t mode;
        bool otherOwner;  // owned by nobody (only root can set that up)
        bool throughLink;
        WriteStatus status;
    };
    const Case cases[] = {
        {"0444", 0444, false, false, WriteStatus::IsReadOnly},
        {"0400 through a link", 0400, false, true, WriteStatus::IsReadOnly},
        {"0466: others may write it, its owner may not", 0466, false, false, WriteStatus::IsReadOnly},
        {"someone else's 0666", 0666, true, false, WriteStatus::IsOthersFile},
        {"someone else's 0644 through a link", 0644, true, true, WriteStatus::IsOthersFile},
        {"own 0644", 0644, false, true, WriteStatus::Written},
    };
    constexpr uid_t kNobody = 65534;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        if (c.otherOwner && ::geteuid() != 0) continue;
        const fs::path dir = caseDir(i);
        const fs::path file = dir / "file";
        makeFile(file, "old", c.mode);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
        }
        fs::path target = file;
        if (c.throughLink) {
            target = dir / "link";
            fs::create_symlink("file", target);
        }

        expectResult(writeReplacing(target.string(), "new", {}), c.status);

        EXPECT_EQ(readFile(file), c.status == WriteStatus::Written ? "new" : "old");
        EXPECT_EQ(modeOf(file), c.mode);
    }
}

// /dev/stdout and its kin are links into /proc whose text ("pipe:[1234]")
// is no path: what they lead to is written in place.
TEST_F(SafeWriteTest, WritesWhereADescriptorLinkLeads) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const fs::path link = dir_ / "stdout";
    fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), link);

    expectResult(writeReplacing(link.string(), "through the pipe", {}), WriteStatus::Written);
    ::close(ends[1]);
    char got[64] = {};
    const ssize_t n = ::read(ends[0], got, sizeof got);
    ::close(ends[0]);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
    EXPECT_EQ(typeOf(link), static_cast<mode_t>(S_IFLNK));
}

}  // namespace
