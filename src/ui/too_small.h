// The notice that stands alone on the screen while the terminal is smaller
// than the screens need.
#pragma once

#include "ui/screen.h"

namespace ui {

class TooSmallNotice : public Screen {
public:
    void layOut(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    // One centred line: what is needed and what is given.
    void draw() override;
    Reaction onKey(int) override { return Reaction::stay(); }
    bool isWayOut(int) const override { return false; }

private:
    int width_ = 0, height_ = 0;
};

}  // namespace ui
