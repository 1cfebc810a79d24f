#include "app/input_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "formats/catalogue.h"

// Directories are read with the C library's calls: std::filesystem would
// bring the C++ library's streams and locales into every start. Each is
// opened from the one that holds it, so the walk goes as deep as the tree
// does, holding one descriptor per level.

namespace app {

namespace {

// Owns a directory's descriptor.
class DirFd {
public:
    explicit DirFd(int fd) : fd_(fd) {}
    DirFd(const DirFd&) = delete;
    DirFd& operator=(const DirFd&) = delete;
    ~DirFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The names in the directory other than . and .., or nothing when it
// can't be read.
std::optional<std::vector<std::string>> namesIn(const DirFd& dir) {
    const int own = ::fcntl(dir.get(), F_DUPFD_CLOEXEC, 0);
    if (own < 0) return std::nullopt;
    DIR* handle = ::fdopendir(own);
    if (handle == nullptr) {
        const int error = errno;
        ::close(own);
        errno = error;
        return std::nullopt;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(handle)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const int error = errno;
    ::closedir(handle);
    errno = error;
    if (error != 0) return std::nullopt;
    return names;
}

std::string unreadableDirectory(const std::string& path, int error) {
    // Permission is the common case and the message has always said just that.
    const std::string why = error == EACCES || error == 0 ? "" : " (" + std::string(std::strerror(error)) + ")";
    return shownPath(path) + ": can't read the directory" + why;
}

class Walk {
public:
    explicit Walk(const std::function<int(const InputFile&)>& visit) : visit_(visit) {}

    // The regular files below the directory open as `dir`, whose path is
    // `path`, each directory's entries in name order so that the output
    // does not depend on the file system.
    int below(const DirFd& dir, const std::string& path) {
        std::optional<std::vector<std::string>> names = namesIn(dir);
        if (!names) return visit_({path, true, unreadableDirectory(path, errno)});
        std::sort(names->begin(), names->end());
        const std::string prefix = path.ends_with('/') ? path : path + '/';
        for (const std::string& name : *names)
            if (const int status = entry(dir, prefix + name, name); status != 0) return status;
        return 0;
    }

private:
    const std::function<int(const InputFile&)>& visit_;

    int entry(const DirFd& dir, const std::string& path, const std::string& name) {
        struct stat info {};
        if (::fstatat(dir.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since the directory was read: nothing to tell.
            if (errno == ENOENT) return 0;
            return visit_({path, true, shownPath(path) + ": " + std::strerror(errno)});
        }
        if (S_ISDIR(info.st_mode)) {
            const DirFd sub(::openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.get() < 0) return visit_({path, true, unreadableDirectory(path, errno)});
            return below(sub, path);
        }
        const bool file = S_ISREG(info.st_mode) ||
                          (S_ISLNK(info.st_mode) && ::fstatat(dir.get(), name.c_str(), &info, 0) == 0 &&
                           S_ISREG(info.st_mode));
        return file ? visit_({path, false, {}, dir.get(), name, &info}) : 0;
    }
};

}  // namespace

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int forEachInputFile(const std::vector<std::string>& arguments, bool recursive,
                     const std::function<int(const InputFile&)>& visit) {
    for (const std::string& argument : arguments) {
        int status = 0;
        if (!isDirectory(argument)) {
            status = visit({argument, true, {}, AT_FDCWD, argument});
        } else if (!recursive) {
            status = visit({argument, true, shownPath(argument) + " is a directory (-r reads the files in it)"});
        } else {
            const DirFd dir(::open(argument.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            status = dir.get() < 0 ? visit({argument, true, unreadableDirectory(argument, errno)})
                                   : Walk(visit).below(dir, argument);
        }
        if (status != 0) return status;
    }
    return 0;
}

}  // namespace app
