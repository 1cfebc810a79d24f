// Pointer layer: where the pointer is and which button is held, as the
// pointer events the console delivers tell it (observe()); the terminal
// driver decides whether any come. The terminal draws the pointer itself.
#pragma once

#include "console/driver.h"

class Mouse {
public:
    // Pointer column and row in character cells, 0 at the top left.
    unsigned CoordX = 0;
    unsigned CoordY = 0;
    // The button held: 0 none, 1 left, 2 right.
    unsigned Button = 0;

    void InitMouse();
    // Bounds the pointer, in units of eight per character cell.
    void SetMouseSpace(int minx, int miny, int maxx, int maxy);
    // CoordX, CoordY = the pointer's cell as last reported.
    void GetMousePosition();
    // Button = the button held after the events received so far; non-zero
    // while one is held.
    int GetMouseButton();

    // Takes note of one event; only pointer events change the state.
    void observe(const conio::Event& event);

private:
    unsigned x_ = 0, y_ = 0;  // cell of the last pointer event
    unsigned held_ = 0;
    int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;  // pointer units
    bool spaceSet_ = false;
};
