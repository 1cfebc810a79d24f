#include "app/screenless_png.h"

#include <optional>

#include "app/exit_status.h"
#include "base/shown.h"
#include "export/export.h"
#include "picture/picture_entry.h"
#include "picture/png.h"
#include "picture/screen_picture.h"

namespace app {

namespace {

constexpr int kWhite = 7;

// Why the entry's bytes make no picture kelmot draws.
std::string notDrawn(std::size_t size) {
    if (const std::optional<std::string> mode = picture::otherScreenMode(size))
        return "is " + *mode + " (" + std::to_string(size) + " bytes), which kelmot doesn't draw";
    return "holds " + std::to_string(size) + " bytes, no SCREEN$";
}

}  // namespace

int runPng(const Catalogue& catalogue, const Options& options, const ProcessIo& io, const std::string& shownFile) {
    if (io.outIsTerminal && (options.print || !options.save)) {
        io.err << "kelmot: a PNG picture isn't printed on a terminal; --save it or send it into a pipe\n";
        return kExitUsage;
    }
    const std::optional<std::size_t> chosen = picture::chosenPicture(catalogue, options.program);
    if (!chosen) {
        io.err << "kelmot: " << (options.program ? "no picture " + shownText(*options.program) + " in " : "")
               << shownFile << (options.program ? "" : " holds no picture") << '\n';
        return kExitFailure;
    }
    const CatalogueEntry& entry = catalogue.entries[*chosen];
    const std::span<const u8> bytes = picture::pictureBytes(entry);
    const std::optional<picture::ScreenPicture> screen = picture::screenPictureOf(bytes);
    if (!screen) {
        io.err << "kelmot: " << shownFile << ": " << unpaddedName(entry) << ' ' << notDrawn(bytes.size()) << '\n';
        return kExitFailure;
    }
    const picture::PngLook look{.scale = options.scale, .border = options.border ? std::optional<int>(kWhite) : std::nullopt};
    const std::string png = picture::screenPng(*screen, look);
    int status = kExitOk;
    if (options.save) {
        std::string error;
        if (!saveFileBytes(png, *options.save, entry.program.file, error)) {
            io.err << "kelmot: can't save the picture to " << shownText(*options.save) << ": " << error << '\n';
            status = kExitFailure;
        }
        if (!options.print) return status;
    }
    const int printed = writeOrReport(png, io);
    return printed != kExitOk ? printed : status;
}

}  // namespace app
