#include "ui/save.h"

#include <string>
#include <utility>

#include "basic/decoder.h"
#include "console/conio.h"
#include "base/cp437.h"
#include "export/export.h"
#include "ui/field.h"
#include "ui/dialog.h"
#include "ui/win.h"

namespace {

constexpr int kWidth = 70;
constexpr int kHeight = 7;
constexpr int kSeparatorRow = 5;

constexpr int kErrorWidth = 60;
constexpr int kErrorHeight = 6;
constexpr int kErrorSeparatorRow = 5;
// Text runs from window column 3 to the column before the right margin.
constexpr std::size_t kErrorTextWidth = kErrorWidth - 3;

// Cuts `text` to `width` cells, keeping its end (the file name part of a
// path tells more than the leading directories).
std::string fitted(const std::string& text, std::size_t width) {
    if (text.size() <= width) return text;
    return "..." + text.substr(text.size() - (width - 3));
}

// System messages may come localised in a multi-byte encoding; anything but
// printable ASCII would show as stray code page 437 characters.
std::string printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return text;
}

// Tells the user that `shownName` (the name as typed) could not be written,
// waits for one key and puts the screen back.
void reportSaveError(Viewer& v, const std::string& shownName, const std::string& reason) {
    DialogFrame frame(v, {kErrorWidth, kErrorHeight, kErrorSeparatorRow, kErrorWidth / 2, kErrorHeight / 2,
                          v.colors[10], " Error "},
                      [&] {
                          putAt(3, 2, "Can't save the listing to");
                          putAt(3, 3, fitted(shownName, kErrorTextWidth).c_str());
                          putAt(3, 4, fitted(printable(reason), kErrorTextWidth).c_str());
                          static constexpr char kPrompt[] = "Press any key";
                          putAt((kErrorWidth + 1 - static_cast<int>(sizeof kPrompt - 1)) / 2, 6, kPrompt);
                      });
    frame.open();
    frame.waitKeyOrPress();
    frame.close();
}

// The text file holds the listing's own bytes: the Spectrum's characters
// by code, as always, even while the screen draws them as glyphs.
const SList& listingToSave(const Viewer& v, Listing& plain) {
    if (!v.flags.spectrumChars) return v.listing.list;
    DisplayFlags flags = v.flags;
    flags.spectrumChars = false;
    DecodedProgram decoded;
    decodeBasic(v.program.basic, flags, decoded);
    layOut(decoded, v.winCols, plain);
    return plain.list;
}

}  // namespace

void save(Viewer& v) {
    DialogFrame frame(v, {kWidth, kHeight, kSeparatorRow, 35, 3, v.colors[10], " Save file "}, [] {
        putAt(3, 3, "Save file as:");
        putAt(3, 4, "[");
        putAt(69, 4, "]");
        putAt(3, 6, "Warning !");
        putAt(5, 7, "If file already exist, it will be overwritten without prompt");
    });
    frame.open();
    const std::string inputBuf = editField({.column = 4, .row = 4, .cells = 65, .maxLength = 64,
                                            .firstCode = 32, .lastCode = 255,
                                            .redrawOnExtended = true, .attr = v.colors[11]},
                                           frame, v.mouse);
    frame.close();
    if (inputBuf.empty()) return;

    // The field holds code page 437 bytes; the file gets the name the user
    // saw, in the encoding the file system expects.
    std::string error;
    Listing plain;
    if (!exportListing(listingToSave(v, plain), cp437::toUtf8(inputBuf), v.program.file, error))
        reportSaveError(v, inputBuf, error);
}
