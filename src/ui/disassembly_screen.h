// The disassembly screen: the machine code of a REM line, of the bytes
// after the program, of the variables area or of a CODE file the program
// loads, traced from its entry points, one instruction a row, with the
// listing's keys for scrolling. Tab selects the target of a jump or call,
// Enter follows it (into another REM or CODE file too), Backspace comes
// back; Esc goes back to where the screen was opened from.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/code_areas.h"
#include "config/palette.h"
#include "formats/catalogue.h"
#include "formats/program.h"
#include "ui/commands.h"

namespace ui {

class DisassemblyScreen : public Screen {
public:
    // Opens on `first`, at the row of `at` when given; without an area, on
    // the row `why` (say, "Line 10 has no REM"), the other blocks a key
    // away.
    DisassemblyScreen(const Program& program, const Palette& palette, std::optional<CodeArea> first,
                      std::string why = {}, std::optional<u16> at = std::nullopt);

    // A screen of its own program, as the catalogue opens a code file.
    DisassemblyScreen(std::unique_ptr<const Program> owned, const Palette& palette, CodeArea first);

    void layOut(int width, int height) override;
    void draw() override;
    Reaction onKey(int key) override;
    // Wheel: three rows; a click on a row with a target selects it; a click
    // on the key bar: that key; right button: Esc.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    // The commands.
    Reaction show(std::optional<CodeBlock> block, const char* none);
    Reaction showFirst();
    Reaction move(int key);
    Reaction selectTarget(bool forward);
    Reaction follow();
    Reaction goBack();
    Reaction switchHex();

    const Program& program() const { return program_; }
    // The rows as drawn (for tests and the title).
    const std::vector<std::string>& rows() const { return rows_; }
    std::size_t top() const { return top_; }
    const std::string& heading() const { return heading_; }

private:
    // What is shown: the area (none: `why` instead), the top row, the
    // selected row.
    struct View {
        std::optional<CodeArea> area;
        std::string why;
        std::size_t top = 0;
        std::optional<std::size_t> selected;
    };
    static constexpr std::size_t kHistoryDepth = 64;

    int bandRows() const { return std::max(1, height_ - 2); }
    std::size_t lastTop() const;
    void showView(View view);
    // The row of the instruction, data or hex bytes at `address`, and the
    // address a row starts at.
    std::optional<std::size_t> rowOf(u16 address) const;
    std::optional<u16> addressOf(std::size_t row) const;
    bool onScreen(std::size_t row) const { return row >= top_ && row < top_ + static_cast<std::size_t>(bandRows()); }
    bool hasTarget(std::size_t row) const {
        return !hex_ && row < traced_.lines.size() && traced_.lines[row].target.has_value();
    }
    void drawRow(int screenRow, std::size_t row);

    std::unique_ptr<const Program> owned_;
    const Program& program_;
    const Palette& palette_;
    // The bytes shown in hex instead of the code.
    bool hex_ = false;
    View first_;
    std::optional<CodeArea> area_;
    TracedCode traced_;
    std::string heading_;
    std::vector<std::string> rows_;
    std::size_t top_ = 0;
    std::optional<std::size_t> selected_;
    std::vector<View> history_;
    std::string notice_;
    int width_ = 80, height_ = 25;
};

std::span<const Command<DisassemblyScreen>> disassemblyCommands();

// The disassembly of a code file of a catalogue, traced from its start.
std::unique_ptr<Screen> codeFileScreen(const CatalogueEntry& entry, const Palette& palette);
const KeyBar& disassemblyKeyBar();

}  // namespace ui
