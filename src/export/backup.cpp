#include "export/backup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "export/safe_write.h"
#include "formats/catalogue.h"

namespace {

// Numbers taken by others in the moment between choosing one and creating
// it are skipped; past this many, something else is wrong.
constexpr int kCreateTries = 100;

struct DirCloser {
    void operator()(DIR* d) const noexcept { ::closedir(d); }
};

// N of a name "NAME.~N~" in the directory, 0 for any other name.
unsigned long numberOf(std::string_view entry, std::string_view name) {
    const std::string prefix = std::string(name) + ".~";
    if (!entry.starts_with(prefix) || !entry.ends_with("~") || entry.size() <= prefix.size() + 1) return 0;
    const std::string_view digits = entry.substr(prefix.size(), entry.size() - prefix.size() - 1);
    unsigned long n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9' || n > 1000000000UL) return 0;
        n = n * 10 + static_cast<unsigned long>(c - '0');
    }
    return n;
}

// The highest N of the directory's "NAME.~N~" backups, 0 when there is none.
unsigned long highestNumbered(const std::string& dir, const std::string& name) {
    const std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
    unsigned long highest = 0;
    if (!d) return highest;
    while (const dirent* e = ::readdir(d.get())) highest = std::max(highest, numberOf(e->d_name, name));
    return highest;
}

// Why a backup must not be written at `path`, which exists: empty for a
// regular file (which is kept, and another name taken).
std::string existingTrouble(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) return shownPath(path) + " is a symbolic link";
    if (!S_ISREG(st.st_mode)) return shownPath(path) + " is not a regular file";
    return {};
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The original's mode, and its owner and group as far as this user may
// give them: an unprivileged user keeps the group when a member of it.
void copyAccess(int fd, const struct stat& original) {
    if (::fchown(fd, original.st_uid, original.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0) {
        // Neither allowed: the backup is this user's, like any new file.
    }
    ::fchmod(fd, original.st_mode & 07777);
}

// The backup that ends the file's name with `suffix`.
BackupResult backupNamed(const std::string& path, const ResolvedPath& file, const std::string& suffix) {
    struct stat st {};
    const bool link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    return {file.path + suffix, (link ? file.path : path) + suffix, {}};
}

BackupResult refusal(std::string why) { return {{}, {}, std::move(why)}; }

}  // namespace

BackupResult nextBackupOf(const std::string& path) {
    const ResolvedPath file = resolvePath(path);
    if (file.error != 0) return refusal(std::strerror(file.error));
    const std::string plain = file.path + "~";
    if (std::string trouble = existingTrouble(plain); !trouble.empty()) return refusal(std::move(trouble));
    const unsigned long highest = highestNumbered(file.dir, file.name);
    if (highest == 0 && !exists(plain)) return backupNamed(path, file, "~");
    const std::string suffix = ".~" + std::to_string(highest + 1) + "~";
    if (std::string trouble = existingTrouble(file.path + suffix); !trouble.empty()) return refusal(std::move(trouble));
    return backupNamed(path, file, suffix);
}

BackupResult keepBackup(const std::string& path, std::string_view bytes) {
    struct stat original {};
    if (::stat(path.c_str(), &original) != 0) return refusal(std::strerror(errno));
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        BackupResult next = nextBackupOf(path);
        if (!next.error.empty()) return next;
        // O_EXCL and O_NOFOLLOW: never through a link, never over a file.
        const int fd = ::open(next.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return refusal(std::strerror(errno));
        copyAccess(fd, original);
        int error = writeFully(fd, bytes);
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0) return next;
        ::unlink(next.path.c_str());
        return refusal(std::strerror(error));
    }
    return refusal(std::strerror(EEXIST));
}
