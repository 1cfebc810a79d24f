#include "export/export.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string exportText(const SList& list) {
    std::string text;
    for (unsigned i = 0; i < list.size(); ++i) {
        walkPrintedLine(
            list[i], [](u8) {},
            [&](u8 b) {
                if (isListingText(b)) text.push_back(static_cast<char>(b));
            });
        text += "\r\n";
    }
    return text;
}

bool exportListing(const SList& list, const std::string& path, const FileIdentity& viewed,
                   std::string& error) {
    return saveFileBytes(exportText(list), path, viewed, error);
}

namespace {

// True for a write that went through; else `error` says why not.
bool explained(const WriteResult& result, const std::string& path, std::string& error) {
    switch (result.status) {
        case WriteStatus::Written:
            return true;
        case WriteStatus::IsProtectedFile:
            error = kViewedFileReason;
            return false;
        case WriteStatus::IsReadOnly:
            error = kReadOnlyReason;
            return false;
        case WriteStatus::IsOthersFile:
            error = kOthersFileReason;
            return false;
        case WriteStatus::Failed:
            break;
    }
    error = std::strerror(result.error != 0 ? result.error : EIO);
    // ENXIO on opening a FIFO: nobody opened it for reading.
    struct stat st {};
    if (result.error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) error = kNoReaderReason;
    return false;
}

}  // namespace

bool saveFileBytes(std::string_view bytes, const std::string& path, const FileIdentity& viewed, std::string& error) {
    return explained(writeReplacing(path, bytes, viewed), path, error);
}

bool mayReplace(const std::string& path, std::string& error) {
    return explained({replacingRefusedAt(path)}, path, error);
}
