#include "scripted_driver.h"

#include "quit_request.h"

namespace conio {

ScriptedDriver::ScriptedDriver(int width, int height, std::vector<int> keys)
    : width_(width), height_(height), keys_(keys.begin(), keys.end()) {}

void ScriptedDriver::present(const std::vector<Cell>& cells, int cursorX, int cursorY,
                             bool cursorVisible) {
    frame_ = cells;
    cursorX_ = cursorX;
    cursorY_ = cursorY;
    cursorVisible_ = cursorVisible;
    ++presents_;
}

int ScriptedDriver::readKey() {
    if (keys_.empty()) {
        ++exhaustedReads_;
        return kEsc;
    }
    const int key = keys_.front();
    keys_.pop_front();
    if (key < 0) throw QuitRequest{-key};
    return key;
}

void ScriptedDriver::addKeys(const std::vector<int>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

Cell ScriptedDriver::frameCell(int x, int y) const {
    if (x < 1 || y < 1 || x > width_ || y > height_ || frame_.empty()) return Cell{};
    return frame_[static_cast<std::size_t>(y - 1) * width_ + (x - 1)];
}

std::string ScriptedDriver::frameRow(int y) const {
    std::string row;
    for (int x = 1; x <= width_; ++x) row += static_cast<char>(frameCell(x, y).ch);
    return row;
}

}  // namespace conio
