#include "app/input_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "formats/catalogue.h"

namespace fs = std::filesystem;

namespace app {

namespace {

// The regular files below `dir`, depth first, each directory's entries in
// name order so that the output does not depend on the file system.
void walk(const fs::path& dir, std::vector<InputFile>& out) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
    if (error) {
        out.push_back({dir.string(), true, shownPath(dir.string()) + ": can't read the directory"});
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
        std::error_code ignored;
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            walk(entry.path(), out);
        else if (entry.is_regular_file(ignored))
            out.push_back({entry.path().string(), false, {}});
    }
}

}  // namespace

bool pathExists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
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
