#include "console/mouse.h"

#include <algorithm>


namespace {

constexpr int kUnitsPerCell = 8;

unsigned clampCell(int cell, int minUnits, int maxUnits) {
    const int lo = minUnits / kUnitsPerCell;
    const int hi = std::max(lo, maxUnits / kUnitsPerCell);
    return static_cast<unsigned>(std::clamp(cell, lo, hi));
}

}  // namespace

void Mouse::InitMouse() {
    x_ = y_ = held_ = 0;
    CoordX = CoordY = Button = 0;
}

void Mouse::SetMouseSpace(int minx, int miny, int maxx, int maxy) {
    minX_ = minx;
    minY_ = miny;
    maxX_ = maxx;
    maxY_ = maxy;
    spaceSet_ = true;
}

void Mouse::GetMousePosition() {
    CoordX = x_;
    CoordY = y_;
}

int Mouse::GetMouseButton() {
    Button = held_;
    return static_cast<int>(Button);
}

void Mouse::observe(const conio::Event& event) {
    if (event.type != conio::EventType::Pointer) return;
    x_ = spaceSet_ ? clampCell(event.x, minX_, maxX_) : static_cast<unsigned>(std::max(0, event.x));
    y_ = spaceSet_ ? clampCell(event.y, minY_, maxY_) : static_cast<unsigned>(std::max(0, event.y));
    switch (event.action) {
        case conio::PointerAction::Press:
            if (event.button == 1 || event.button == 2) held_ = static_cast<unsigned>(event.button);
            break;
        case conio::PointerAction::Release:
            // The older report form names no button on release.
            held_ = 0;
            break;
        default:
            break;
    }
}
