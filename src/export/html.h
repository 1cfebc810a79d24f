// The listing as a web page: one standalone HTML document (its style
// inline, no script, nothing to fetch) that shows the display lines in the
// palette's colours, the Spectrum's characters as Unicode, and each program
// in a section under its heading.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basic/slist.h"
#include "config/palette.h"

// A link on a display line: the characters in columns [from, to) of line
// `line` (as the page shows them, a continuation's indent counted) lead to
// the anchor `target` of the page.
struct HtmlLink {
    unsigned line;
    std::size_t from;
    std::size_t to;
    std::string target;
};

// The anchors and links of one program's part of the page; all empty for a
// listing that links nothing.
struct HtmlLinks {
    // The id of the anchor before each display line (empty for none), then
    // of the one behind the last.
    std::vector<std::string> lineIds;
    // The id of the anchor before each line after the listing.
    std::vector<std::string> afterIds;
    // In the order of their lines and columns.
    std::vector<HtmlLink> links;
};

// One program's part of the page.
struct HtmlSection {
    // The section's heading (UTF-8 text; escaped on the way in).
    std::string heading;
    // Its display lines, as laid out for the screen or for --print.
    const SList* lines = nullptr;
    // Plain text lines after the listing (the variables), printable ASCII.
    std::vector<std::string> after = {};
    // A picture above the listing (a snapshot's screen, a loading screen):
    // the bytes of a PNG, embedded as a data: URL. Empty for none.
    std::string png = {};
    HtmlLinks links = {};
};

// The CSS colour ("#rrggbb") of DOS colour `dos` (0-15) as a VGA card
// shows it.
std::string cssColour(int dos);

// Appends `text` (UTF-8) with the characters HTML gives a meaning to
// (& < > ") written as entities.
void appendHtmlEscaped(std::string_view text, std::string& out);

// The whole page: `title` (UTF-8) in its head, then one <section> per
// entry of `sections`, each a heading and a <pre> of its lines. Every
// display line is one line of the <pre>, its text exactly what --print
// writes for it; each colour marker's run is a <span> of the marker's
// palette role; each link an <a> around its characters, and each anchor an
// empty <a> with its id, which add no text.
std::string htmlPage(std::string_view title, std::span<const HtmlSection> sections, const Palette& palette);
