#include "app/input_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "formats/catalogue.h"

// Directories are read with the C library's calls: std::filesystem would
// bring the C++ library's streams and locales into every start.

namespace app {

namespace {

// The names in `dir` other than . and .., or nothing when it can't be read.
std::optional<std::vector<std::string>> namesIn(const std::string& dir) {
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(handle)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(handle);
    return names;
}

// The regular files below `dir`, depth first, each directory's entries in
// name order so that the output does not depend on the file system. Links
// to files count as files; links to directories are not followed.
void walk(const std::string& dir, std::vector<InputFile>& out) {
    std::optional<std::vector<std::string>> names = namesIn(dir);
    if (!names) {
        out.push_back({dir, true, shownPath(dir) + ": can't read the directory"});
        return;
    }
    std::sort(names->begin(), names->end());
    const std::string prefix = dir.ends_with('/') ? dir : dir + '/';
    for (const std::string& name : *names) {
        const std::string path = prefix + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode))
            walk(path, out);
        else if (S_ISREG(info.st_mode) || (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)))
            out.push_back({path, false, {}});
    }
}

}  // namespace

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<InputFile> inputFiles(const std::vector<std::string>& arguments, bool recursive) {
    std::vector<InputFile> files;
    for (const std::string& argument : arguments) {
        if (!isDirectory(argument))
            files.push_back({argument, true, {}});
        else if (recursive)
            walk(argument, files);
        else
            files.push_back({argument, true, shownPath(argument) + " is a directory (-r reads the files in it)"});
    }
    return files;
}

}  // namespace app
