#include "export/opened_file.h"

#include "formats/recording_open.h"

namespace {

std::optional<OpenedFile> opened(const std::string& path, OpenResult result, std::string& error) {
    if (!result.catalogue) {
        error = std::move(result.error);
        return std::nullopt;
    }
    OpenedFile file{path, result.identity, std::move(*result.catalogue), {}};
    if (isImageItself(file.catalogue, result.bytes)) file.image = std::move(result.bytes);
    return file;
}

}  // namespace

std::optional<OpenedFile> openFile(const std::string& path, const OpenOptions& options, std::string& error) {
    return opened(path, openContainer(path, options), error);
}

std::optional<OpenedFile> openTakesFile(const std::vector<std::string>& paths, const OpenOptions& options, std::string& error) {
    return opened(paths.front(), openTakes(paths, options), error);
}

IntoImageResult OpenedFile::replace(std::size_t entry, const Program& program) {
    IntoImageResult r = writeIntoImage(
        ImageTarget{path, catalogue.source, identity, image, format().writeBack, catalogue}, entry, program);
    if (r.status == IntoImageStatus::Written) {
        identity = r.written;
        image = std::move(r.image);
        catalogue.source = nullptr;
        catalogue.entries[entry].program = program;
        catalogue.entries[entry].program.file = r.written;
    }
    return r;
}
