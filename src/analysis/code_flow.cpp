#include "analysis/code_flow.h"

#include <algorithm>
#include <cstdio>

#include "analysis/rom_routines.h"

namespace {

// What each byte turned out to be.
enum class Role : u8 { Unreached, Start, Inside, Inline };

// Where an instruction sends the processor.
struct Flow {
    bool falls = true;          // on to the next instruction
    std::optional<u16> target;  // and (or only) there
    std::size_t inlineBytes = 0;  // data right behind it, passed over
};

constexpr u8 kEndCalc = 0x38;
constexpr u8 kStkData = 0x34;
constexpr u8 kJumpTrue = 0x00;
constexpr u8 kJump = 0x33;
constexpr std::size_t kMostDataBytes = 4;
constexpr std::size_t kShortestText = 4;
constexpr std::size_t kLongestText = 24;

// The calculator's literals behind rst 28h, from `at`, up to and with its
// end-calc: how many bytes, or nothing when the bytes end first.
std::optional<std::size_t> calculatorBytes(std::span<const u8> bytes, std::size_t at) {
    std::size_t i = at;
    while (i < bytes.size()) {
        const u8 b = bytes[i++];
        if (b == kEndCalc) return i - at;
        if (b == kStkData && i < bytes.size()) {
            // A number in short form: its first byte says how many follow.
            const u8 first = bytes[i++];
            if ((first & 0x3F) == 0) ++i;
            i += static_cast<std::size_t>(first >> 6) + 1;
        } else if (b == kJumpTrue || b == kJump) {
            ++i;  // the relative offset
        }
    }
    return std::nullopt;
}

Flow restart(std::span<const u8> bytes, std::size_t at, int y) {
    Flow flow;
    flow.target = static_cast<u16>(y * 8);
    if (y == 0) flow.falls = false;          // a reset
    if (y == 1) {                            // ERROR-1 and its code
        flow.falls = false;
        flow.inlineBytes = at + 1 < bytes.size() ? 1 : 0;
    }
    if (y == 5) {                            // FP-CALC and its literals
        const std::optional<std::size_t> literals = calculatorBytes(bytes, at + 1);
        flow.falls = literals.has_value();
        flow.inlineBytes = literals.value_or(0);
    }
    return flow;
}

// The flow of the whole instruction `in` at `at` (never a defb).
Flow flowOf(std::span<const u8> bytes, std::size_t at, const Instruction& in) {
    const u8 op = bytes[at];
    Flow flow;
    if (op == 0xDD || op == 0xFD) {
        flow.falls = bytes[at + 1] != 0xE9;  // jp (ix), jp (iy)
        return flow;
    }
    if (op == 0xED) {
        flow.falls = bytes[at + 1] != 0x45 && bytes[at + 1] != 0x4D;  // retn, reti
        return flow;
    }
    if (op == 0xCB) return flow;
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    const auto relative = [&] { return static_cast<u16>(in.address + 2 + static_cast<signed char>(bytes[at + 1])); };
    const auto absolute = [&] { return static_cast<u16>(bytes[at + 1] | bytes[at + 2] << 8); };
    if (x == 0 && z == 0 && y >= 2) {
        flow.target = relative();
        flow.falls = y != 3;  // jr e goes only there
    } else if (x == 3) {
        if (op == 0xC9 || op == 0xE9) flow.falls = false;  // ret, jp (hl)
        else if (z == 2 || z == 4 || op == 0xCD) flow.target = absolute();
        else if (op == 0xC3) flow = Flow{false, absolute(), 0};
        else if (z == 7) flow = restart(bytes, at, y);
    }
    return flow;
}

bool allUnreached(const std::vector<Role>& roles, std::size_t from, std::size_t count) {
    if (from + count > roles.size()) return false;
    return std::all_of(roles.begin() + static_cast<std::ptrdiff_t>(from),
                       roles.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](Role r) { return r == Role::Unreached; });
}

class Tracer {
public:
    Tracer(std::span<const u8> bytes, u16 origin)
        : bytes_(bytes), origin_(origin), roles_(bytes.size(), Role::Unreached), at_(bytes.size(), -1),
          label_(bytes.size(), 0) {}

    std::optional<std::size_t> offsetOf(u16 address) const {
        const std::size_t offset = static_cast<u16>(address - origin_);
        if (offset >= bytes_.size()) return std::nullopt;
        return offset;
    }

    void enter(u16 address, bool entry) {
        if (const std::optional<std::size_t> offset = offsetOf(address)) {
            label_[*offset] = std::max(label_[*offset], entry ? kEntryLabel : kTargetLabel);
            work_.push_back(*offset);
        }
    }
    // Where nothing says where the code starts: its first byte, unlabelled.
    void enterAtTheStart() {
        if (!bytes_.empty()) work_.push_back(0);
    }

    void run() {
        while (!work_.empty()) {
            std::size_t p = work_.back();
            work_.pop_back();
            while (p < bytes_.size() && step(p)) {
            }
        }
    }

    TracedCode layOut() const;

private:
    static constexpr u8 kTargetLabel = 1;
    static constexpr u8 kEntryLabel = 2;

    // Decodes the instruction at `p`; true with `p` at the next one when the
    // path goes on.
    bool step(std::size_t& p) {
        if (roles_[p] != Role::Unreached) return false;
        const Instruction in = decodeInstruction(bytes_, p, static_cast<u16>(origin_ + p));
        if (in.data || !allUnreached(roles_, p, in.size)) return false;
        Flow flow = flowOf(bytes_, p, in);
        if (flow.inlineBytes != 0 && !allUnreached(roles_, p + in.size, flow.inlineBytes)) flow = Flow{false, flow.target, 0};
        roles_[p] = Role::Start;
        std::fill_n(roles_.begin() + static_cast<std::ptrdiff_t>(p + 1), in.size - 1, Role::Inside);
        std::fill_n(roles_.begin() + static_cast<std::ptrdiff_t>(p + in.size), flow.inlineBytes, Role::Inline);
        at_[p] = static_cast<int>(decoded_.size());
        decoded_.push_back(in);
        targets_.push_back(flow.target);
        if (flow.target)
            if (const std::optional<std::size_t> offset = offsetOf(*flow.target)) {
                label_[*offset] = std::max(label_[*offset], kTargetLabel);
                work_.push_back(*offset);
            }
        p += in.size + flow.inlineBytes;
        return flow.falls;
    }

    bool labelled(std::size_t offset) const { return label_[offset] != 0 && roles_[offset] == Role::Start; }
    std::string nameOf(u16 target) const;
    void addData(std::size_t from, std::size_t to, std::vector<CodeLine>& lines) const;
    CodeLine dataLine(CodeLine::Kind kind, std::size_t from, std::size_t count) const;

    std::span<const u8> bytes_;
    u16 origin_;
    std::vector<Role> roles_;
    std::vector<int> at_;      // the decoded instruction that starts at a byte
    std::vector<u8> label_;    // what label a byte gets, if it starts code
    std::vector<Instruction> decoded_;
    std::vector<std::optional<u16>> targets_;
    std::vector<std::size_t> work_;
};

std::string Tracer::nameOf(u16 target) const {
    if (const std::optional<std::size_t> offset = offsetOf(target)) {
        if (labelled(*offset)) return labelName(target, label_[*offset] == kEntryLabel);
        return {};
    }
    return std::string(routineName(target).value_or(""));
}

CodeLine Tracer::dataLine(CodeLine::Kind kind, std::size_t from, std::size_t count) const {
    CodeLine line{kind, from, count, static_cast<u16>(origin_ + from), {}, std::nullopt, {}};
    if (kind == CodeLine::Kind::Text) {
        line.text = "defm \"";
        line.text.append(bytes_.begin() + static_cast<std::ptrdiff_t>(from),
                         bytes_.begin() + static_cast<std::ptrdiff_t>(from + count));
        line.text += '"';
        return line;
    }
    // As the disassembler writes a defb: 0xxh, comma between.
    static constexpr char kHex[] = "0123456789abcdef";
    line.text.reserve(5 + count * 5);
    line.text = "defb ";
    for (std::size_t i = 0; i < count; ++i) {
        const u8 b = bytes_[from + i];
        if (i > 0) line.text += ',';
        const char hex[] = {'0', kHex[b >> 4], kHex[b & 15], 'h'};
        line.text.append(hex, sizeof hex);
    }
    return line;
}

// Bytes no path reached, [from, to): runs of text (printable characters,
// the quote and the backslash aside, that an assembler string holds as
// they are) as defm, the rest
// as defb, a few bytes a row.
void Tracer::addData(std::size_t from, std::size_t to, std::vector<CodeLine>& lines) const {
    const auto isText = [&](std::size_t i) { return bytes_[i] >= 32 && bytes_[i] < 127 && bytes_[i] != '"' && bytes_[i] != '\\'; };
    const auto textRun = [&](std::size_t i) {
        std::size_t n = 0;
        while (i + n < to && n < kLongestText && isText(i + n)) ++n;
        return n;
    };
    std::size_t i = from;
    while (i < to) {
        const std::size_t run = textRun(i);
        if (run >= kShortestText) {
            lines.push_back(dataLine(CodeLine::Kind::Text, i, run));
            i += run;
            continue;
        }
        std::size_t n = 1;
        while (i + n < to && n < kMostDataBytes && textRun(i + n) < kShortestText) ++n;
        lines.push_back(dataLine(CodeLine::Kind::Bytes, i, n));
        i += n;
    }
}

TracedCode Tracer::layOut() const {
    TracedCode traced;
    traced.origin = origin_;
    traced.lines.reserve(decoded_.size() + bytes_.size() / 8 + 1);
    for (std::size_t p = 0; p < bytes_.size();) {
        const Role role = roles_[p];
        std::size_t q = p + 1;
        while (q < bytes_.size() && roles_[q] == role && role != Role::Start) ++q;
        if (role == Role::Unreached) {
            addData(p, q, traced.lines);
        } else if (role == Role::Inline || role == Role::Inside) {
            for (std::size_t i = p; i < q; i += kMostDataBytes)
                traced.lines.push_back(dataLine(CodeLine::Kind::Bytes, i, std::min(kMostDataBytes, q - i)));
        } else {
            const Instruction& in = decoded_[static_cast<std::size_t>(at_[p])];
            const u16 address = static_cast<u16>(origin_ + p);
            if (labelled(p)) {
                traced.labels.push_back(address);
                traced.lines.push_back({CodeLine::Kind::Label, p, 0, address,
                                        labelName(address, label_[p] == kEntryLabel), std::nullopt, {}});
            }
            const std::optional<u16> target = targets_[static_cast<std::size_t>(at_[p])];
            const std::optional<std::size_t> inside = target ? offsetOf(*target) : std::nullopt;
            traced.lines.push_back({CodeLine::Kind::Code, p, in.size, address, std::string(in.mnemonic()), target,
                                    target ? nameOf(*target) : std::string(), inside && labelled(*inside)});
            q = p + in.size;
        }
        p = q;
    }
    return traced;
}

}  // namespace

std::string labelName(u16 address, bool entry) {
    char name[16];
    if (entry) std::snprintf(name, sizeof name, "usr%u", static_cast<unsigned>(address));
    else std::snprintf(name, sizeof name, "l%04x", static_cast<unsigned>(address));
    return name;
}

TracedCode traceCode(std::span<const u8> bytes, u16 origin, std::span<const u16> entries,
                     std::span<const u16> starts) {
    Tracer tracer(bytes, origin);
    for (const u16 entry : entries) tracer.enter(entry, true);
    for (const u16 start : starts) tracer.enter(start, false);
    if (entries.empty() && starts.empty()) tracer.enterAtTheStart();
    tracer.run();
    return tracer.layOut();
}
