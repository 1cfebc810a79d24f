#include "export/export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string errorText(int err) { return std::strerror(err != 0 ? err : EIO); }

}  // namespace

std::string exportText(const SList& list) {
    std::string text;
    for (unsigned i = 0; i < list.size(); ++i) {
        for (const u8* p = list[i]; *p != 0; ++p)
            if (*p >= 32) text.push_back(static_cast<char>(*p));
        text += "\r\n";
    }
    return text;
}

bool exportListing(const SList& list, const std::string& path, std::string& error) {
    // Binary mode: the line ends are exactly CR LF on every platform.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = errorText(errno);
        return false;
    }
    const std::string text = exportText(list);
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
        error = errorText(errno);
        return false;
    }
    errno = 0;
    if (std::fflush(file.get()) != 0) {
        error = errorText(errno);
        return false;
    }
    errno = 0;
    if (std::fclose(file.release()) != 0) {
        error = errorText(errno);
        return false;
    }
    return true;
}
