#include "export/opened_file.h"

std::optional<OpenedFile> openFile(const std::string& path, const OpenOptions& options, std::string& error) {
    OpenResult opened = openContainer(path, options);
    if (!opened.catalogue) {
        error = std::move(opened.error);
        return std::nullopt;
    }
    return OpenedFile{path, opened.identity, std::move(*opened.catalogue)};
}
