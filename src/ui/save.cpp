#include "ui/save.h"

#include "base/cp437.h"
#include "export/export.h"
#include "ui/field_dialog.h"
#include "ui/message_window.h"

namespace ui {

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

// Tells the user that `shownName` (the name as typed) could not be written.
std::unique_ptr<Screen> saveError(const Palette& palette, const std::string& shownName, const std::string& reason) {
    const std::string closing = closingWords();
    return std::make_unique<MessageWindow>(
        WinShape{kErrorWidth, kErrorHeight, kErrorSeparatorRow, kErrorWidth / 2, kErrorHeight / 2, palette[Role::Dialog],
                 " Error "},
        std::vector<WinText>{{3, 2, "Can't save the listing to"},
                             {3, 3, fitted(shownName, kErrorTextWidth)},
                             {3, 4, fitted(printable(reason), kErrorTextWidth)},
                             {(kErrorWidth + 1 - static_cast<int>(closing.size())) / 2, 6, closing}},
        palette);
}

// The listing as shown, but with the Spectrum's characters drawn or not
// as `spectrumChars` says: the text file holds the listing's own bytes
// (the characters by code, as always, even while the screen draws them as
// glyphs); the web page draws them. The part gets the lines with the model
// they were laid out from, and its layout (a listing made anew goes to
// `model` and `plain`).
void listingToSave(const Viewer& v, const OutputFormat& format, ListingModel& model, Listing& plain, FormatPart& part) {
    if (v.flags.spectrumChars == format.spectrumChars) {
        part.lines = &v.listing.list;
        part.model = &v.model;
        part.layout = &v.listing;
        return;
    }
    DisplayFlags flags = v.flags;
    flags.spectrumChars = format.spectrumChars;
    model.build(v.program, flags, ListingModel::Aids{.places = format.links});
    layOut(model.decoded, v.winCols, plain);
    if (v.showVariables) addVariables(v.program, v.winCols, plain);
    part.lines = &plain.list;
    part.model = &model;
    part.layout = &plain;
}

}  // namespace

std::unique_ptr<Screen> saveDialog(const Palette& palette, const OutputFormat& format, Then<const std::string&> name) {
    return std::make_unique<FieldDialog>(
        WinShape{kWidth, kHeight, kSeparatorRow, 35, 3, palette[Role::Dialog], " Save file "},
        std::vector<WinText>{{3, 3, std::string(format.prompt)},
                             {3, 4, "["},
                             {69, 4, "]"},
                             {3, 6, "Warning !"},
                             {5, 7, "If file already exist, it will be overwritten without prompt"}},
        EntryField{.column = 4, .row = 4, .cells = 65, .maxLength = kLongestEntry, .firstCode = 32, .lastCode = 255,
                   .attr = palette[Role::Field], .full = "The name is at its longest: 4095 characters"},
        palette, std::move(name));
}

Reaction saveListing(Viewer& v, const std::string& typedName) {
    // The field holds code page 437 bytes; the file gets the name the user
    // saw, in the encoding the file system expects.
    const std::string path = cp437::toUtf8(typedName);
    const OutputFormat& format = *v.saveAs.format;
    ListingModel model;
    Listing plain;
    FormatPart part{.program = &v.program, .name = v.saveAs.name, .heading = cp437::toUtf8(v.title)};
    if (format.writes == Writes::Listing) listingToSave(v, format, model, plain, part);
    const Written made = format.file(FormatInput{.parts = {&part, 1}, .title = part.heading, .palette = &v.palette});
    std::string error;
    const bool saved = saveFileBytes(made.bytes, path, v.program.file, error);
    if (saved && !made.warnings.empty())
        v.notice = std::to_string(made.warnings.size()) + (made.warnings.size() == 1 ? " thing" : " things") +
                   " cannot go back; kelmot --format=" + std::string(format.name) + " FILE names them";
    // The program itself saved: leaving no longer loses a change.
    if (saved && format.writes == Writes::Program) v.markSaved();
    if (saved) return Reaction::redraw();
    return Reaction::open(saveError(v.palette, typedName, error));
}

}  // namespace ui
