#include "export/opened_file.h"

#include "formats/recording_open.h"

namespace {

std::optional<OpenedFile> opened(const std::string& path, OpenResult result, std::string& error) {
    if (!result.catalogue) {
        error = std::move(result.error);
        return std::nullopt;
    }
    return OpenedFile{path, result.identity, std::move(*result.catalogue)};
}

}  // namespace

std::optional<OpenedFile> openFile(const std::string& path, const OpenOptions& options, std::string& error) {
    return opened(path, openContainer(path, options), error);
}

std::optional<OpenedFile> openTakesFile(const std::vector<std::string>& paths, const OpenOptions& options, std::string& error) {
    return opened(paths.front(), openTakes(paths, options), error);
}
