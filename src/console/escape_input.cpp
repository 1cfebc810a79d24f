#include "console/escape_input.h"

#include <string>

namespace conio {

namespace {

bool isFinal(int c) { return c >= 0x40 && c <= 0x7E; }

// "b;x;y" of an SGR pointer report, numbers only.
bool sgrNumbers(const std::vector<int>& after, int (&numbers)[3]) {
    int index = 0;
    numbers[0] = numbers[1] = numbers[2] = 0;
    bool digit = false;
    for (std::size_t i = 2; i + 1 < after.size(); ++i) {
        const int c = after[i];
        if (c == ';') {
            if (!digit || ++index > 2) return false;
            digit = false;
        } else if (c >= '0' && c <= '9') {
            if (numbers[index] > 100000) return false;
            numbers[index] = numbers[index] * 10 + (c - '0');
            digit = true;
        } else {
            return false;
        }
    }
    return index == 2 && digit;
}

// A report's button code and 0-based cell as an event.
std::optional<Event> pointerEvent(int code, int x, int y, bool release) {
    if (code & 32) return std::nullopt;  // movement: not asked for
    if (code & 64) {
        if (release) return std::nullopt;
        const int wheel = code & 3;
        if (wheel > 1) return std::nullopt;  // sideways
        return Event::ofPointer(wheel == 0 ? PointerAction::WheelUp : PointerAction::WheelDown, 0, x, y);
    }
    // SGR numbers the buttons left 0, middle 1, right 2; ours are 1, 3, 2.
    static constexpr int kButton[3] = {1, 3, 2};
    const int button = code & 3;
    if (button == 3) return std::nullopt;
    return Event::ofPointer(release ? PointerAction::Release : PointerAction::Press, kButton[button], x, y);
}

std::optional<Event> sgrPointer(const std::vector<int>& after) {
    int n[3];
    if (!sgrNumbers(after, n) || n[1] < 1 || n[2] < 1) return std::nullopt;
    return pointerEvent(n[0], n[1] - 1, n[2] - 1, after.back() == 'm');
}

// The older form, ESC [ M and three bytes (code, column, row, each plus
// 32), which terminals without the SGR form send; a release says no button.
std::optional<Event> x10Pointer(const std::vector<int>& after) {
    const int code = after[2] - 32, x = after[3] - 33, y = after[4] - 33;
    if (code < 0 || x < 0 || y < 0) return std::nullopt;
    if ((code & 3) == 3 && !(code & 64)) return Event::ofPointer(PointerAction::Release, 0, x, y);
    return pointerEvent(code, x, y, false);
}

bool isX10Start(const std::vector<int>& after) { return after.size() >= 2 && after[0] == '[' && after[1] == 'M'; }

}  // namespace

bool escapeSequenceComplete(const std::vector<int>& after) {
    if (after.empty()) return false;
    if (after.size() >= kMaxEscapeSequence) return true;
    const int first = after[0];
    if (isX10Start(after)) return after.size() >= 5;
    if (first == '[') return after.size() >= 2 && isFinal(after.back()) &&
                             !(after.size() == 2 && after[1] == '<') &&
                             !(after.size() == 2 && after[1] == '[');
    if (first == 'O') return after.size() >= 2;
    return true;  // Alt with a key: one character
}

std::optional<Event> decodeEscapeSequence(const std::vector<int>& after) {
    if (after.size() >= 4 && after[0] == '[' && after[1] == '<' &&
        (after.back() == 'M' || after.back() == 'm'))
        return sgrPointer(after);
    if (isX10Start(after) && after.size() == 5) return x10Pointer(after);
    // Shift+Tab where the terminal description does not name it.
    if (after == std::vector<int>{'[', 'Z'}) return Event::ofKey(kBackTab);
    return std::nullopt;
}

}  // namespace conio
