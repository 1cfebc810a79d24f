#include "app/screenless_html.h"

#include <list>

#include "base/cp437.h"
#include "export/html.h"
#include "picture/picture_entry.h"
#include "picture/png.h"

namespace app {

namespace {

// The PNG of a SCREEN$'s bytes; empty when they are none.
std::string pngOf(std::span<const u8> bytes) {
    const std::optional<picture::ScreenPicture> screen = picture::screenPictureOf(bytes);
    return screen ? picture::screenPng(*screen) : std::string();
}

}  // namespace

std::string htmlPageOf(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const ConfigBlock& config,
                       const Options& options, const std::string& fileName) {
    DisplayFlags flags = config.flags;
    flags.spectrumChars = true;
    std::list<PrintedListing> listings;  // the sections point into these
    std::vector<HtmlSection> sections;
    for (std::size_t entry : chosen) {
        const Program& program = *catalogue.program(entry);
        PrintedListing& printed = listings.emplace_back();
        listPrinted(program, flags, options, printed);
        std::string heading = cp437::toUtf8(program.title);
        for (const std::string& line : printed.before) heading += "  " + line;
        if (chosen.size() > 1) heading = "#" + std::to_string(entry + 1) + "  " + heading;
        sections.push_back({std::move(heading), &printed.listing.list, printed.after, pngOf(program.screen)});
    }
    // A tape's or disk's loading screen stands above its first program.
    if (const std::optional<std::size_t> screen = picture::loadingScreen(catalogue); screen && sections[0].png.empty())
        sections[0].png = pngOf(catalogue.entries[*screen].code);
    const std::string title = chosen.size() == 1 ? sections[0].heading : fileName;
    return htmlPage(title, sections, config.palette);
}

int runHtml(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const ConfigBlock& config,
            const Options& options, const ProcessIo& io, const std::string& fileName) {
    const Program& first = *catalogue.program(chosen[0]);
    return writeFormatted(htmlPageOf(catalogue, chosen, config, options, fileName), first.file, options, io);
}

}  // namespace app
