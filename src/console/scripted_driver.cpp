#include "scripted_driver.h"

#include "quit_request.h"

namespace conio {

ScriptedDriver::ScriptedDriver(int width, int height, std::vector<int> keys)
    : width_(width), height_(height) {
    addKeys(keys);
}

void ScriptedDriver::present(const std::vector<Cell>& cells, int cursorX, int cursorY,
                             bool cursorVisible) {
    frame_ = cells;
    cursorX_ = cursorX;
    cursorY_ = cursorY;
    cursorVisible_ = cursorVisible;
    ++presents_;
}

Event ScriptedDriver::readEvent() {
    if (events_.empty()) {
        ++exhaustedReads_;
        return Event::ofKey(kEsc);
    }
    const Event event = events_.front();
    events_.pop_front();
    if (event.type == EventType::Key && event.key < 0) throw QuitRequest{-event.key};
    if (event.type == EventType::Resize) {
        // The terminal has the new size by the time the program hears of it.
        width_ = event.width;
        height_ = event.height;
    }
    return event;
}

void ScriptedDriver::addKeys(const std::vector<int>& keys) {
    for (int key : keys) events_.push_back(Event::ofKey(key));
}

void ScriptedDriver::addEvents(const std::vector<Event>& events) {
    events_.insert(events_.end(), events.begin(), events.end());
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
