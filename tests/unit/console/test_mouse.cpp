// The pointer layer on top of console events: the state words follow the
// pointer events seen so far, in cells, bounded by the pointer space.
#include <gtest/gtest.h>

#include "console/mouse.h"

using conio::Event;
using conio::PointerAction;

namespace {

TEST(Mouse, StateFollowsPressAndRelease) {
    Mouse m;
    m.InitMouse();
    m.SetMouseSpace(0, 0, 79 * 8, 24 * 8);
    EXPECT_EQ(m.GetMouseButton(), 0);

    m.observe(Event::ofPointer(PointerAction::Press, 2, 10, 4));
    EXPECT_EQ(m.GetMouseButton(), 2);
    EXPECT_EQ(m.Button, 2u);
    m.GetMousePosition();
    EXPECT_EQ(m.CoordX, 10u);
    EXPECT_EQ(m.CoordY, 4u);

    m.observe(Event::ofKey('a'));  // keys leave the pointer alone
    EXPECT_EQ(m.GetMouseButton(), 2);

    m.observe(Event::ofPointer(PointerAction::Release, 2, 35, 24));
    EXPECT_EQ(m.GetMouseButton(), 0);
    m.GetMousePosition();
    EXPECT_EQ(m.CoordX, 35u);
    EXPECT_EQ(m.CoordY, 24u);
}

TEST(Mouse, StateWordsChangeOnlyWhenAsked) {
    Mouse m;
    m.InitMouse();
    m.observe(Event::ofPointer(PointerAction::Press, 1, 3, 3));
    EXPECT_EQ(m.Button, 0u);
    EXPECT_EQ(m.CoordX, 0u);
    m.GetMouseButton();
    EXPECT_EQ(m.Button, 1u);
    EXPECT_EQ(m.CoordX, 0u);
}

TEST(Mouse, PositionKeptInsideThePointerSpace) {
    Mouse m;
    m.InitMouse();
    m.SetMouseSpace(0, 0, 79 * 8, 24 * 8);
    m.observe(Event::ofPointer(PointerAction::Press, 1, 300, 99));
    m.GetMousePosition();
    EXPECT_EQ(m.CoordX, 79u);
    EXPECT_EQ(m.CoordY, 24u);
    // The wheel and the middle button hold nothing.
    m.observe(Event::ofPointer(PointerAction::Release, 1, 0, 0));
    m.observe(Event::ofPointer(PointerAction::WheelDown, 0, 5, 5));
    m.observe(Event::ofPointer(PointerAction::Press, 3, 5, 5));
    EXPECT_EQ(m.GetMouseButton(), 0);
}

}  // namespace
