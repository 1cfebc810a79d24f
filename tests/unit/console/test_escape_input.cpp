// What follows an Esc byte: where a sequence ends, and which ones are
// pointer reports; everything else is dropped rather than taken for Esc.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/escape_input.h"

using namespace conio;

namespace {

std::vector<int> chars(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }

struct SequenceCase {
    const char* name;
    std::string after;  // what followed the Esc
    bool complete;
    std::optional<Event> event;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class EscapeSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(EscapeSequence, EndsAndMeansWhatTheTerminalSent) {
    const SequenceCase& c = GetParam();
    EXPECT_EQ(escapeSequenceComplete(chars(c.after)), c.complete);
    if (!c.complete) return;
    const std::optional<Event> got = decodeEscapeSequence(chars(c.after));
    ASSERT_EQ(got.has_value(), c.event.has_value());
    if (!got) return;
    EXPECT_EQ(got->type, c.event->type);
    EXPECT_EQ(got->key, c.event->key);
    EXPECT_EQ(got->action, c.event->action);
    EXPECT_EQ(got->button, c.event->button);
    EXPECT_EQ(got->x, c.event->x);
    EXPECT_EQ(got->y, c.event->y);
}


INSTANTIATE_TEST_SUITE_P(
    Sequences, EscapeSequence,
    ::testing::Values(
        SequenceCase{"LeftPress", "[<0;1;1M", true, Event::ofPointer(PointerAction::Press, 1, 0, 0)},
        SequenceCase{"LeftRelease", "[<0;36;25m", true, Event::ofPointer(PointerAction::Release, 1, 35, 24)},
        SequenceCase{"RightPress", "[<2;10;5M", true, Event::ofPointer(PointerAction::Press, 2, 9, 4)},
        SequenceCase{"MiddlePress", "[<1;10;5M", true, Event::ofPointer(PointerAction::Press, 3, 9, 4)},
        SequenceCase{"FarColumn", "[<0;300;60M", true, Event::ofPointer(PointerAction::Press, 1, 299, 59)},
        SequenceCase{"WheelUp", "[<64;5;5M", true, Event::ofPointer(PointerAction::WheelUp, 0, 4, 4)},
        SequenceCase{"WheelDown", "[<65;5;5M", true, Event::ofPointer(PointerAction::WheelDown, 0, 4, 4)},
        SequenceCase{"WithShift", "[<4;2;2M", true, Event::ofPointer(PointerAction::Press, 1, 1, 1)},
        SequenceCase{"Motion", "[<32;5;5M", true, std::nullopt},
        SequenceCase{"SidewaysWheel", "[<66;5;5M", true, std::nullopt},
        SequenceCase{"ZeroColumn", "[<0;0;5M", true, std::nullopt},
        SequenceCase{"MissingNumber", "[<0;5M", true, std::nullopt},
        SequenceCase{"Garbage", "[<0;a;5M", true, std::nullopt},
        SequenceCase{"UnknownTilde", "[99~", true, std::nullopt},
        SequenceCase{"CursorKey", "[A", true, std::nullopt},
        SequenceCase{"ShiftTab", "[Z", true, Event::ofKey(kBackTab)},
        SequenceCase{"LinuxF1", "[[A", true, std::nullopt},
        SequenceCase{"Ss3", "OP", true, std::nullopt},
        SequenceCase{"AltLetter", "x", true, std::nullopt},
        SequenceCase{"PartOfReport", "[<0;1", false, std::nullopt},
        SequenceCase{"JustBracket", "[", false, std::nullopt},
        SequenceCase{"LinuxPrefix", "[[", false, std::nullopt},
        SequenceCase{"JustO", "O", false, std::nullopt},
        SequenceCase{"Nothing", "", false, std::nullopt},
        // The older form: code, column and row plus 32 (cells 1-based).
        SequenceCase{"X10LeftPress", "[M !!", true, Event::ofPointer(PointerAction::Press, 1, 0, 0)},
        SequenceCase{"X10RightPress", "[M\"+&", true, Event::ofPointer(PointerAction::Press, 2, 10, 5)},
        SequenceCase{"X10Release", "[M#+&", true, Event::ofPointer(PointerAction::Release, 0, 10, 5)},
        SequenceCase{"X10Wheel", "[Ma+&", true, Event::ofPointer(PointerAction::WheelDown, 0, 10, 5)},
        SequenceCase{"X10Partial", "[M !", false, std::nullopt},
        SequenceCase{"RunawayCut", "[" + std::string(40, '1'), true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
