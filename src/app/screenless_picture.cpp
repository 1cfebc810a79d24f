#include "app/screenless_picture.h"

#include <optional>

#include "app/exit_status.h"
#include "base/shown.h"
#include "export/export.h"
#include "picture/picture_entry.h"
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

int runPicture(const Catalogue& catalogue, const Options& options, const ProcessIo& io, const std::string& shownFile) {
    const OutputFormat& format = *options.format;
    if (io.outIsTerminal && (options.print || !options.save)) {
        io.err << "kelmot: --format=" << format.name << " isn't printed on a terminal; --save it or send it into a pipe\n";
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
    if (!picture::screenPictureOf(bytes)) {
        io.err << "kelmot: " << shownFile << ": " << unpaddedName(entry) << ' ' << notDrawn(bytes.size()) << '\n';
        return kExitFailure;
    }
    const picture::PngLook look{.scale = options.scale, .border = options.border ? std::optional<int>(kWhite) : std::nullopt};
    const FormatPart part{.name = entry.name, .picture = bytes};
    const std::string png = format.file(FormatInput{.parts = {&part, 1}, .look = look}).bytes;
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
