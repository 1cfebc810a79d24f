#include "export/html.h"

#include <cstdio>

#include "base/cp437.h"
#include "export/print.h"

namespace {

// The class of each marker byte 1..10 in the page's style: the palette's
// listing roles in marker order, then the digits of a lying number and
// the ZX81's characters in inverse video.
constexpr const char* kMarkerClass[] = {"text",    "keyword", "code",     "number", "line",
                                        "control", "barkey",  "barlabel", "lying",  "inverse"};
constexpr std::size_t kPaletteMarkers = markerOf(Role::BarLabel);
constexpr std::size_t kMarkers = std::size(kMarkerClass);

// VGA's sixteen text colours, in DOS order.
constexpr unsigned kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string colours(u8 attr) {
    return "color:" + cssColour(attr & 0x0F) + ";background:" + cssColour(attr >> 4);
}

// The attribute of marker `m` (1-based); the lying digits and inverse
// video swap Text's foreground and background, as the screen does.
u8 markerAttr(std::size_t m, const Palette& palette) {
    if (m <= kPaletteMarkers) return palette.colors[m - 1];
    const u8 text = palette[Role::Text];
    return static_cast<u8>((text & 0x0F) << 4 | text >> 4);
}

std::string style(const Palette& palette) {
    std::string css = "body{margin:1em;font-family:monospace;" + colours(palette[Role::Text]) + "}\n";
    css += "h2{font-size:1em;font-weight:normal;white-space:pre;margin:1em 0 0;padding:0 .5ch;" + colours(palette[Role::Title]) +
           "}\n";
    css += "pre{margin:0;font-family:inherit;line-height:1.2}\n";
    // A link keeps its characters' colours, underlined.
    css += "a{color:inherit}\n";
    for (std::size_t m = 1; m <= kMarkers; ++m)
        css += std::string(".") + kMarkerClass[m - 1] + "{" + colours(markerAttr(m, palette)) + "}\n";
    return css;
}

void appendEscaped(char32_t c, std::string& out) {
    switch (c) {
        case '&': out += "&amp;"; return;
        case '<': out += "&lt;"; return;
        case '>': out += "&gt;"; return;
        case '"': out += "&quot;"; return;
        default: cp437::appendUtf8(out, c);
    }
}

void appendAnchor(const std::string& id, std::string& out) {
    if (!id.empty()) out += "<a id=\"" + id + "\"></a>";
}

// One display line: a span for each run of characters in one marker's
// colour, closed at the line's end; the characters of each of `links` (on
// this line, in order) inside an <a>, around which the spans are closed and
// opened again, so that the elements nest.
void appendLine(const u8* line, std::span<const HtmlLink> links, std::string& out) {
    std::size_t open = 0;    // the marker of the open span, 0 for none
    std::size_t wanted = 0;  // the marker of the characters to come
    std::size_t column = 0;
    bool linked = false;  // the <a> of links.front() is open
    const auto closeSpan = [&] {
        if (open != 0) out += "</span>";
        open = 0;
    };
    walkDisplayLine(
        line, [&](u8 marker) { wanted = marker <= kMarkers ? marker : wanted; },
        [&](char32_t c) {
            if (linked && column == links.front().to) {
                closeSpan();
                out += "</a>";
                linked = false;
                links = links.subspan(1);
            }
            if (!linked && !links.empty() && column == links.front().from) {
                closeSpan();
                out += "<a href=\"#" + links.front().target + "\">";
                linked = true;
            }
            if (wanted != open) {
                closeSpan();
                out += std::string("<span class=\"") + kMarkerClass[wanted - 1] + "\">";
                open = wanted;
            }
            appendEscaped(c, out);
            ++column;
        });
    closeSpan();
    if (linked) out += "</a>";
    out += '\n';
}

// The links of display line `line`, taken from the front of `links`.
std::span<const HtmlLink> linksOn(unsigned line, std::span<const HtmlLink>& links) {
    while (!links.empty() && links.front().line < line) links = links.subspan(1);
    std::size_t n = 0;
    while (n < links.size() && links[n].line == line) ++n;
    const std::span<const HtmlLink> on = links.first(n);
    links = links.subspan(n);
    return on;
}

void appendBase64(std::string_view bytes, std::string& out) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        u32 v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<u8>(bytes[i + k]) : 0);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
}

void appendSection(const HtmlSection& section, std::string& out) {
    out += "<section>\n<h2>";
    appendHtmlEscaped(section.heading, out);
    out += "</h2>\n";
    if (!section.png.empty()) {
        // Twice the size, each pixel kept square and sharp.
        out += "<img style=\"display:block;image-rendering:pixelated\" width=\"512\" height=\"384\" alt=\"the screen\" src=\"data:image/png;base64,";
        appendBase64(section.png, out);
        out += "\">\n";
    }
    out += "<pre>\n";  // a parser drops the line end right after <pre>
    const HtmlLinks& links = section.links;
    std::span<const HtmlLink> left = links.links;
    if (section.lines != nullptr)
        for (unsigned i = 0; i < section.lines->size(); ++i) {
            if (i < links.lineIds.size()) appendAnchor(links.lineIds[i], out);
            appendLine((*section.lines)[i], linksOn(i, left), out);
        }
    if (section.lines != nullptr && section.lines->size() < links.lineIds.size())
        appendAnchor(links.lineIds[section.lines->size()], out);
    for (std::size_t i = 0; i < section.after.size(); ++i) {
        if (i < links.afterIds.size()) appendAnchor(links.afterIds[i], out);
        appendHtmlEscaped(section.after[i], out);
        out += '\n';
    }
    out += "</pre>\n</section>\n";
}

}  // namespace

std::string cssColour(int dos) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", kVga[dos & 0x0F]);
    return text;
}

void appendHtmlEscaped(std::string_view text, std::string& out) {
    for (const char c : text) {
        if (c == '&' || c == '<' || c == '>' || c == '"')
            appendEscaped(static_cast<char32_t>(c), out);
        else
            out += c;
    }
}

std::string htmlPage(std::string_view title, std::span<const HtmlSection> sections, const Palette& palette) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendHtmlEscaped(title, page);
    page += "</title>\n<style>\n" + style(palette) + "</style>\n</head>\n<body>\n";
    for (const HtmlSection& section : sections) appendSection(section, page);
    return page + "</body>\n</html>\n";
}
