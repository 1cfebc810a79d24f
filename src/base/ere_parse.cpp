#include "base/ere_parse.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace ere {

namespace {

constexpr int kMaxNesting = 256;

// Character classes in the C locale: bytes above 127 belong to none.
bool inClass(std::string_view name, int c) {
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
    const bool print = c >= 32 && c < 127, space = c == ' ' || (c >= '\t' && c <= '\r');
    if (name == "alpha") return upper || lower;
    if (name == "digit") return digit;
    if (name == "alnum") return upper || lower || digit;
    if (name == "upper") return upper;
    if (name == "lower") return lower;
    if (name == "space") return space;
    if (name == "blank") return c == ' ' || c == '\t';
    if (name == "punct") return print && c != ' ' && !upper && !lower && !digit;
    if (name == "print") return print;
    if (name == "graph") return print && c != ' ';
    if (name == "cntrl") return c < 32 || c == 127;
    if (name == "xdigit") return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return false;
}

constexpr std::string_view kClassNames[] = {"alpha", "digit", "alnum", "upper", "lower", "space",
                                            "blank", "punct", "print", "graph", "cntrl", "xdigit"};

std::bitset<256> classBytes(std::string_view name) {
    std::bitset<256> set;
    for (int c = 0; c < 256; ++c) set[static_cast<std::size_t>(c)] = inClass(name, c);
    return set;
}

std::bitset<256> wordBytes() {
    std::bitset<256> set = classBytes("alnum");
    set.set('_');
    return set;
}

int otherCase(int c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    return c;
}

int upperCase(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

std::bitset<256> withBothCases(std::bitset<256> set) {
    for (int c = 0; c < 256; ++c)
        if (set[static_cast<std::size_t>(c)]) set.set(static_cast<std::size_t>(otherCase(c)));
    return set;
}

Node bytesNode(const std::bitset<256>& set) {
    Node node;
    node.kind = Node::Kind::Bytes;
    node.bytes = set;
    return node;
}

Node assertNode(Assertion assertion) {
    Node node;
    node.kind = Node::Kind::Assert;
    node.assertion = assertion;
    return node;
}

// A reader over the pattern that gives up at the first thing it cannot read.
class Parser {
public:
    Parser(std::string_view pattern, bool ignoreCase) : text_(pattern), ignoreCase_(ignoreCase) {}

    Parsed run() {
        Parsed parsed;
        parsed.tree = alternation(0);
        parsed.refusal = at_ < text_.size() && refusal_ == Refusal::None ? Refusal::Syntax : refusal_;
        return parsed;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool ignoreCase_;
    Refusal refusal_ = Refusal::None;

    bool failed() const { return refusal_ != Refusal::None; }
    bool more() const { return at_ < text_.size() && !failed(); }
    char peek() const { return text_[at_]; }
    bool take(char c) {
        if (!more() || peek() != c) return false;
        ++at_;
        return true;
    }
    Node refuse(Refusal why) {
        if (!failed()) refusal_ = why;
        return {};
    }
    Node literal(unsigned char c) {
        std::bitset<256> set;
        set.set(c);
        return bytesNode(ignoreCase_ ? withBothCases(set) : set);
    }

    Node alternation(int depth) {
        Node first = concatenation(depth);
        if (!more() || peek() != '|') return first;
        Node node;
        node.kind = Node::Kind::Alternation;
        node.parts.push_back(std::move(first));
        while (take('|')) node.parts.push_back(concatenation(depth));
        return node;
    }

    Node concatenation(int depth) {
        Node node;
        node.kind = Node::Kind::Concat;
        // A ')' with no '(' open is an ordinary character.
        while (more() && peek() != '|' && !(depth > 0 && peek() == ')')) node.parts.push_back(repeated(depth));
        return node;
    }

    Node repeated(int depth) {
        Node node = atom(depth);
        while (more()) {
            int min = 0, max = -1;
            if (take('*')) {
            } else if (take('+')) {
                min = 1;
            } else if (take('?')) {
                max = 1;
            } else if (more() && peek() == '{') {
                if (!interval(min, max)) {
                    refuse(Refusal::Syntax);
                    return node;
                }
            } else {
                break;
            }
            Node repeat;
            repeat.kind = Node::Kind::Repeat;
            repeat.min = min;
            repeat.max = max;
            repeat.parts.push_back(std::move(node));
            node = std::move(repeat);
        }
        return node;
    }

    // A count from 0 to 32767, the C library's limit; -1 when there is none.
    int number() {
        int n = -1;
        while (more() && peek() >= '0' && peek() <= '9') {
            n = (n < 0 ? 0 : n) * 10 + (text_[at_++] - '0');
            if (n > 32767) return -2;
        }
        return n;
    }

    // "{m}", "{m,}", "{m,n}" or "{,n}".
    bool interval(int& min, int& max) {
        ++at_;
        const int low = number();
        int high = low;
        if (take(',')) high = number();
        if (!take('}') || low == -2 || high == -2 || (low < 0 && high < 0 && text_[at_ - 2] != ',')) return false;
        min = low < 0 ? 0 : low;
        max = high;
        return max < 0 || min <= max;
    }

    Node atom(int depth) {
        const char c = text_[at_++];
        switch (c) {
            case '(': {
                // Deeper nesting than anyone writes would only wear out the stack.
                if (depth >= kMaxNesting) return refuse(Refusal::TooLarge);
                Node inside = alternation(depth + 1);
                if (!take(')')) refuse(Refusal::Syntax);
                return inside;
            }
            case '[':
                return bracket();
            case '.': {
                std::bitset<256> all;
                all.set();
                all.reset(0);
                return bytesNode(all);
            }
            case '^':
                return assertNode(Assertion::LineStart);
            case '$':
                return assertNode(Assertion::LineEnd);
            case '\\':
                return escaped();
            case '*':
            case '+':
            case '?':
            case '{':
                return refuse(Refusal::Syntax);
            default:
                return literal(static_cast<unsigned char>(c));
        }
    }

    Node escaped() {
        if (at_ >= text_.size()) return refuse(Refusal::Syntax);
        const char c = text_[at_++];
        if (c >= '1' && c <= '9') return refuse(Refusal::BackReference);
        switch (c) {
            case 'w':
                return bytesNode(wordBytes());
            case 'W':
                return bytesNode(~wordBytes());
            case 's':
                return bytesNode(classBytes("space"));
            case 'S':
                return bytesNode(~classBytes("space"));
            case 'b':
                return assertNode(Assertion::WordEdge);
            case 'B':
                return assertNode(Assertion::NotWordEdge);
            case '<':
                return assertNode(Assertion::WordStart);
            case '>':
                return assertNode(Assertion::WordEnd);
            case '`':
                return assertNode(Assertion::LineStart);
            case '\'':
                return assertNode(Assertion::LineEnd);
            default:
                return literal(static_cast<unsigned char>(c));
        }
    }

    // One end of a range or a lone member of a bracket expression: a byte,
    // "[.c.]" or "[=c=]"; -1 when it is none of these.
    int bracketByte() {
        if (text_.substr(at_, 2) == "[." || text_.substr(at_, 2) == "[=") {
            const std::string closing = std::string(1, text_[at_ + 1]) + "]";
            if (at_ + 5 > text_.size() || text_.substr(at_ + 3, 2) != closing) return -1;
            at_ += 5;
            return static_cast<unsigned char>(text_[at_ - 3]);
        }
        return static_cast<unsigned char>(text_[at_++]);
    }

    // After '[': members up to the closing ']' (one right at the start is a
    // member), ranges by byte value, "[:class:]" names.
    Node bracket() {
        const bool negated = take('^');
        std::bitset<256> set;
        for (bool first = true; more() && (first || peek() != ']'); first = false) {
            if (text_.substr(at_, 2) == "[:") {
                const std::size_t end = text_.find(":]", at_ + 2);
                if (end == std::string_view::npos) return refuse(Refusal::Syntax);
                const std::string_view name = text_.substr(at_ + 2, end - at_ - 2);
                if (std::find(std::begin(kClassNames), std::end(kClassNames), name) == std::end(kClassNames))
                    return refuse(Refusal::Syntax);
                set |= classBytes(name);
                at_ = end + 2;
                continue;
            }
            int low = bracketByte();
            int high = low;
            if (at_ + 1 < text_.size() && peek() == '-' && text_[at_ + 1] != ']') {
                ++at_;
                high = bracketByte();
                // Regardless of case, a range runs between its ends' capitals,
                // as the C library has it: [b-B] is B alone, [:-a] ends at A.
                if (ignoreCase_) {
                    low = upperCase(low);
                    high = upperCase(high);
                }
            }
            if (low < 0 || high < low) return refuse(Refusal::Syntax);
            for (int b = low; b <= high; ++b) set.set(static_cast<std::size_t>(b));
        }
        if (!take(']')) return refuse(Refusal::Syntax);
        if (ignoreCase_) set = withBothCases(set);
        if (negated) {
            set.flip();
            set.reset(0);
        }
        return bytesNode(set);
    }
};

}  // namespace

Parsed parse(std::string_view pattern, bool ignoreCase) { return Parser(pattern, ignoreCase).run(); }

}  // namespace ere
