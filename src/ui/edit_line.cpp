// Editing a line: the field, the line entered into the viewer's copy of
// the program, and asking before a changed program is left.
#include "ui/edit_line.h"

#include "analysis/code_moves.h"
#include "analysis/machine_code.h"
#include "basic/dialect.h"
#include "basic/program_edit.h"
#include "export/zmakebas.h"
#include "ui/edits.h"
#include "ui/field_dialog.h"
#include "ui/listing_screen.h"

namespace ui {

namespace {

constexpr int kWidth = 78;
constexpr int kHeight = 6;
// Enough for the longest line written with an escape for every byte.
constexpr int kLongestLineText = 65535 * 6 + 8;

}  // namespace

std::unique_ptr<Screen> editLineDialog(const Palette& palette, std::string text, Then<const std::string&> entered) {
    return std::make_unique<FieldDialog>(
        WinShape{kWidth, kHeight, 0, kWidth / 2, kHeight / 2, palette[Role::Dialog], " Edit line "},
        std::vector<WinText>{{3, 2, "Line number and text (\\{n} for byte n); Enter enters it:"},
                             {3, 4, "["},
                             {77, 4, "]"},
                             {3, 6, "A number alone deletes its line; another number adds the line there."}},
        EntryField{.column = 4, .row = 4, .cells = 73, .maxLength = kLongestLineText, .firstCode = 32, .lastCode = 126,
                   .attr = palette[Role::Field], .full = "The line is at its longest"},
        palette, std::move(entered), std::move(text));
}

namespace {

// Why the line at `at` is none the Spectrum would let anyone edit: bytes
// past its program's lines (code behind them that reads as lines), its
// number 16384 or more, or its length running past the program's end.
std::string notALine(std::span<const u8> basic, std::size_t at) {
    if (at < endOfLines(basic)) return {};
    const unsigned number = static_cast<unsigned>(basic[at] << 8 | basic[at + 1]);
    const std::string what = "Line " + std::to_string(number) + " is no line of the program: ";
    if (number > kLastLineNumber) return what + "its number is 16384 or more, and the Spectrum's program ends before it";
    const std::size_t end = endOfLines(basic);
    if (at == end) return what + "its length runs past the program's end";
    return what + "it stands behind a line the Spectrum's program ends at";
}

// The line to edit: the selected target's, else the top one (decoded
// line index); none among the variables.
std::optional<std::size_t> lineToEdit(const Viewer& v) {
    if (const Match* spot = v.selectedSpot()) return spot->at.line;
    if (v.cur >= v.programLines || v.decoded.lines().empty()) return std::nullopt;
    return v.placeOf(v.cur).line;
}

}  // namespace

Reaction Edits::editLine(ListingScreen& s) {
    Viewer& v = s.viewer();
    // Typed lines are tokenised with the 48K's and 128K's keywords; another
    // BASIC's line would come back changed.
    const DialectId basic = v.program.dialect->id;
    if (basic != DialectId::Spectrum48 && basic != DialectId::Spectrum128) {
        v.notice = "Only a Spectrum 48K or 128K program's lines can be edited";
        return Reaction::redraw();
    }
    const std::optional<std::size_t> line = lineToEdit(v);
    if (!line) {
        v.notice = "Only the program's lines can be edited";
        return Reaction::redraw();
    }
    const std::size_t at = v.decoded.lines()[*line].at;
    if (const std::string refusal = notALine(v.program.basic, at); !refusal.empty()) {
        v.notice = refusal;
        return Reaction::redraw();
    }
    editedAt_ = at;
    return Reaction::open(editLineDialog(v.palette, zmakebasLine(v.program.basic, editedAt_), [this, &s](const std::string& typed) {
        lineEntered(s, typed);
        return Reaction::redraw();
    }));
}

// The program changes in the viewer's copy only; the listing shows the
// line entered on top (after a deletion, the line that followed it).
void Edits::lineEntered(ListingScreen& s, const std::string& typed) {
    Viewer& v = s.viewer();
    EnteredLine entered = enterLine(v.program.basic, editedAt_, typed, zmakebasLine(v.program.basic, editedAt_));
    if (!entered.error.empty()) {
        v.notice = entered.error;
        return;
    }
    if (entered.unchanged) {
        v.notice = "The line is as it was: nothing changed";
        return;
    }
    const Viewer::TopPlace top = v.topPlace();
    const Program before = v.program;
    v.program.basic = std::move(entered.basic);
    messages_ = codeMoves(before, v.program);
    if (!messages_.empty())
        v.notice = std::to_string(messages_.size()) + (messages_.size() == 1 ? " call misses" : " calls miss") +
                   " its code now: M lists " + (messages_.size() == 1 ? "it" : "them");
    s.programChanged();
    const auto& lines = v.decoded.lines();
    std::size_t shown = std::min(top.line, lines.empty() ? 0 : lines.size() - 1);
    const std::size_t at = entered.offset.value_or(editedAt_);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].at >= at) {
            shown = i;
            break;
        }
    v.putOnTop({shown});
}

}  // namespace ui
