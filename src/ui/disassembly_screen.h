// The disassembly screen: the machine code of a REM line, of the bytes
// after the program or of the variables area, one instruction a row, with
// the listing's keys for scrolling; Esc goes back to the listing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/machine_code.h"
#include "config/palette.h"
#include "formats/program.h"
#include "ui/commands.h"

namespace ui {

class DisassemblyScreen : public Screen {
public:
    // Opens on `first`; without one, on the row `why` (say, "Line 10 has
    // no REM"), the other blocks a key away.
    DisassemblyScreen(const Program& program, const Palette& palette, std::optional<CodeBlock> first,
                      std::string why = {});

    void layOut(int width, int height) override;
    void draw() override;
    Reaction onKey(int key) override;
    // Wheel: three rows; a click on the key bar: that key; right button: Esc.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    // The commands.
    Reaction show(std::optional<CodeBlock> block, const char* none);
    Reaction showFirst();
    Reaction move(int key);

    const Program& program() const { return program_; }
    // The rows as drawn (for tests and the title).
    const std::vector<std::string>& rows() const { return rows_; }
    std::size_t top() const { return top_; }

private:
    int bandRows() const { return std::max(1, height_ - 2); }

    const Program& program_;
    const Palette& palette_;
    std::vector<u8> image_;
    std::optional<CodeBlock> first_;
    std::string firstWhy_;
    std::string heading_;
    std::vector<std::string> rows_;
    std::size_t top_ = 0;
    int width_ = 80, height_ = 25;
};

std::span<const Command<DisassemblyScreen>> disassemblyCommands();
const KeyBar& disassemblyKeyBar();

}  // namespace ui
