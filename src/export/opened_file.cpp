#include "export/opened_file.h"

std::optional<OpenedFile> openFile(const std::string& path, const OpenOptions& options, std::string& error) {
    OpenResult opened = openContainer(path, options);
    if (!opened.catalogue) {
        error = std::move(opened.error);
        return std::nullopt;
    }
    OpenedFile file{path, opened.identity, std::move(*opened.catalogue), {}};
    if (isImageItself(file.catalogue, opened.bytes)) file.image = std::move(opened.bytes);
    return file;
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
