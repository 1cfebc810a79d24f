#include "basic/variables.h"

#include <optional>
#include <string_view>

#include "basic/numbers.h"
#include "basic/zx81_chars.h"

namespace {

constexpr u8 kEndMarker = 0x80;
constexpr std::size_t kNumberBytes = 5;
// An array's line is cut to this many characters.
constexpr std::size_t kLongestText = 70;
constexpr std::string_view kCut = ", ...";

// Reads an area front to back. Callers ask has() before reading; a read
// beyond the end still reads nothing and gives 0.
class AreaReader {
public:
    AreaReader(std::span<const u8> area, const VariableForm& form) : area_(area), form_(form) {}

    const VariableForm& form() const { return form_; }

    std::size_t pos() const { return pos_; }
    bool has(std::size_t n) const { return area_.size() - pos_ >= n; }

    u8 byte() { return pos_ < area_.size() ? area_[pos_++] : 0; }
    u16 word() {
        const u8 low = byte();
        return static_cast<u16>(low | byte() << 8);
    }
    double number() {
        u8 bytes[kNumberBytes];
        for (u8& b : bytes) b = byte();
        return storedValue(bytes);
    }
    std::span<const u8> take(std::size_t n) {
        const std::span<const u8> part = area_.subspan(pos_, has(n) ? n : area_.size() - pos_);
        pos_ += part.size();
        return part;
    }

private:
    std::span<const u8> area_;
    const VariableForm& form_;
    std::size_t pos_ = 0;
};

// A character as printable ASCII: itself for 32..126, else "[code]".
void appendShown(std::string& text, u8 c) {
    if (c >= 32 && c <= 126) text += static_cast<char>(c);
    else text += "[" + std::to_string(c) + "]";
}

void appendSpectrumLetter(std::string& text, u8 lowBits) { appendShown(text, static_cast<u8>(0x60 | lowBits)); }

// A ZX81 character as its ASCII form, else "[code]".
void appendZx81(std::string& text, u8 c) {
    if (const char ascii = zx81::asciiOf(c)) text += ascii;
    else text += "[" + std::to_string(c) + "]";
}

// The ZX81's letters are codes 0x26-0x3F: the low five bits of 0x20 | bits.
void appendZx81Letter(std::string& text, u8 lowBits) { appendZx81(text, static_cast<u8>(0x20 | lowBits)); }

// A variable read, or why it could not be: `fault` names it and says what
// is wrong.
struct Item {
    std::string text;
    std::string fault;
};

Item pastTheEnd(std::string_view what) { return {{}, std::string(what) + " runs past the end of the area"}; }

Item numberVariable(AreaReader& in, std::string name) {
    if (!in.has(kNumberBytes)) return pastTheEnd("number " + name);
    return {name + " = " + spectrumNumber(in.number()), {}};
}

// Further letters follow the first; the last has bit 7 set.
Item longNameVariable(AreaReader& in, std::string name) {
    for (;;) {
        if (!in.has(1)) return pastTheEnd("the name of number " + name + "...");
        const u8 c = in.byte();
        in.form().appendCharacter(name, c & 0x7F);
        if (c & 0x80) return numberVariable(in, std::move(name));
    }
}

Item stringVariable(AreaReader& in, std::string name) {
    const std::string what = "string " + name + "$";
    if (!in.has(2)) return pastTheEnd(what);
    const u16 length = in.word();
    if (!in.has(length)) return pastTheEnd(what + " of " + std::to_string(length) + " characters");
    std::string text = name + "$ = \"";
    for (const u8 c : in.take(length)) in.form().appendCharacter(text, c);
    return {text + "\"", {}};
}

// " = " and the values while the line stays within kLongestText, ending in
// kCut where values are left out.
void appendValues(std::string& text, AreaReader& in, std::size_t count) {
    text += " = ";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string value = spectrumNumber(in.number());
        const std::string_view separator = i ? ", " : "";
        const std::size_t cutRoom = i + 1 < count ? kCut.size() : 0;
        if (text.size() + separator.size() + value.size() + cutRoom > kLongestText) {
            text += i ? kCut : kCut.substr(2);
            return;
        }
        text += separator;
        text += value;
    }
}

// Length of what follows (2 bytes), dimension count, dimensions (2 bytes
// each), elements of `elementSize` bytes: all of it must add up.
Item arrayVariable(AreaReader& in, std::string name, std::size_t elementSize) {
    const std::string what = "array " + name + "()";
    if (!in.has(2)) return pastTheEnd(what);
    const u16 length = in.word();
    if (!in.has(length)) return pastTheEnd(what + " of " + std::to_string(length) + " bytes");
    const Item odd{{}, "the sizes of " + what + " do not add up to its length"};
    if (length < 1) return odd;
    AreaReader body(in.take(length), in.form());
    const std::size_t dimensions = body.byte();
    if (dimensions == 0 || 1 + 2 * dimensions > length) return odd;
    std::string text = name + "(";
    std::size_t elements = 1;
    for (std::size_t i = 0; i < dimensions; ++i) {
        const u16 size = body.word();
        text += (i ? "," : "") + std::to_string(size);
        // Beyond the length there is no need to count on: it cannot add up.
        elements = elements > length ? elements : elements * size;
    }
    text += ")";
    if (elements > length || 1 + 2 * dimensions + elements * elementSize != length)
        return {{}, "the sizes of array " + text + " do not add up to its length"};
    if (elementSize == kNumberBytes && elements > 0) appendValues(text, body, elements);
    return {text, {}};
}

// Value, limit and step, then the line (2 bytes) and statement (1 byte,
// not on the ZX81) the loop goes back to.
Item forVariable(AreaReader& in, std::string name) {
    const bool statement = in.form().forKeepsStatement;
    if (!in.has(3 * kNumberBytes + 2 + (statement ? 1 : 0))) return pastTheEnd("FOR variable " + name);
    std::string text = name + " = " + spectrumNumber(in.number());
    text += " TO " + spectrumNumber(in.number());
    text += " STEP " + spectrumNumber(in.number());
    text += ", loops to line " + std::to_string(in.word());
    return {statement ? text + ":" + std::to_string(in.byte()) : text, {}};
}

// The item whose first byte is next: its kind in the top three bits, its
// letter in the low five.
Item describeItem(AreaReader& in) {
    const u8 first = in.byte();
    std::string letter;
    in.form().appendLetter(letter, first & 0x1F);
    switch (first >> 5) {
        case 2: return stringVariable(in, std::move(letter));
        case 3: return numberVariable(in, std::move(letter));
        case 4: return arrayVariable(in, std::move(letter), kNumberBytes);
        case 5: return longNameVariable(in, std::move(letter));
        case 6: return arrayVariable(in, letter + "$", 1);
        case 7: return forVariable(in, std::move(letter));
        default: return {{}, "byte " + std::to_string(first) + " starts no kind of variable"};
    }
}

constexpr std::string_view kDamagedPrefix = "[damaged variables area at byte ";

std::string damaged(std::size_t at, std::string_view why) {
    return std::string(kDamagedPrefix) + std::to_string(at) + ": " + std::string(why) + "]";
}

}  // namespace

const VariableForm kSpectrumVariables{appendShown, appendSpectrumLetter, true};
const VariableForm kZx81Variables{appendZx81, appendZx81Letter, false};

std::vector<std::string> describeVariables(std::span<const u8> area, bool savedWithoutMarker, const VariableForm& form) {
    std::vector<std::string> lines;
    AreaReader in(area, form);
    while (in.has(1)) {
        const std::size_t at = in.pos();
        if (area[at] == kEndMarker) return lines;
        Item item = describeItem(in);
        if (!item.fault.empty()) {
            lines.push_back(damaged(at, item.fault));
            return lines;
        }
        lines.push_back(std::move(item.text));
    }
    if (!area.empty() && !savedWithoutMarker) lines.push_back(damaged(area.size(), "the area ends without its end marker"));
    return lines;
}

std::string variablesDamage(const std::vector<std::string>& lines) {
    if (lines.empty() || !lines.back().starts_with(kDamagedPrefix)) return {};
    const std::string& last = lines.back();
    return last.substr(1, last.size() - 2);
}

std::vector<std::string> variablesSection(std::span<const u8> area, bool savedWithoutMarker, const VariableForm& form) {
    if (area.empty()) return {};
    std::vector<std::string> lines = describeVariables(area, savedWithoutMarker, form);
    lines.insert(lines.begin(), "---- variables ----");
    return lines;
}
