#include "base/file_identity.h"

#include <sys/stat.h>

namespace {

FileIdentity identityFrom(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

}  // namespace

FileIdentity identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return identityFrom(st);
}

FileIdentity identityOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    return identityFrom(st);
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

bool sameVersion(const FileIdentity& a, const FileIdentity& b) {
    return sameFile(a, b) && a.size == b.size && a.modifiedSeconds == b.modifiedSeconds &&
           a.modifiedNanoseconds == b.modifiedNanoseconds;
}
