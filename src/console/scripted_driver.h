// A terminal without a terminal: a fixed size, input events taken from a
// script and the last presented frame kept for inspection. Tests drive the viewer
// through it.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "driver.h"

namespace conio {

class ScriptedDriver : public Driver {
public:
    // `keys` uses the key coding of readEvent(): 1..255, or 256 + scan
    // code. A negative entry -s makes readEvent() throw QuitRequest{s}, as
    // a signal arriving during the wait would (see quitKey()).
    ScriptedDriver(int width, int height, std::vector<int> keys = {});

    // Script entry that stands for signal `signal` arriving while waiting.
    static int quitKey(int signal) { return -signal; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void present(const std::vector<Cell>& cells, int cursorX, int cursorY,
                 bool cursorVisible) override;
    // Next event of the script; once it is used up, Esc (counted in
    // exhaustedReads()) so that a loop that waits for more keys ends.
    Event readEvent() override;
    void beep() override { ++beeps_; }

    // Appends keys, or events of any kind, to the script.
    void addKeys(const std::vector<int>& keys);
    void addEvents(const std::vector<Event>& events);
    std::size_t keysLeft() const { return events_.size(); }
    int exhaustedReads() const { return exhaustedReads_; }

    // The last presented frame; empty before the first present().
    const std::vector<Cell>& frame() const { return frame_; }
    // A cell of the last frame, 1-based screen coordinates.
    Cell frameCell(int x, int y) const;
    // The characters of one row of the last frame (1-based), as bytes.
    std::string frameRow(int y) const;
    // Cursor of the last frame, 0-based screen coordinates.
    int cursorX() const { return cursorX_; }
    int cursorY() const { return cursorY_; }
    bool cursorVisible() const { return cursorVisible_; }
    int presents() const { return presents_; }
    int beeps() const { return beeps_; }

private:
    int width_;
    int height_;
    std::deque<Event> events_;
    std::vector<Cell> frame_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool cursorVisible_ = true;
    int presents_ = 0;
    int beeps_ = 0;
    int exhaustedReads_ = 0;
};

}  // namespace conio
