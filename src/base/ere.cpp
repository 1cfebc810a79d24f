#include "base/ere.h"

#include <utility>

#include "base/ere_parse.h"

namespace ere {

// Writes the tree out as steps; a counted repeat is written out as often as
// it counts, which is where the size limit bites.
class Compiler {
public:
    explicit Compiler(std::vector<Step>& program) : program_(program) {}

    bool emit(const Node& node) {
        switch (node.kind) {
            case Node::Kind::Empty:
                return true;
            case Node::Kind::Bytes: {
                Step step;
                step.op = Step::Op::Byte;
                step.bytes = node.bytes;
                return add(step);
            }
            case Node::Kind::Assert: {
                Step step;
                step.op = Step::Op::Assert;
                step.assertion = node.assertion;
                return add(step);
            }
            case Node::Kind::Concat:
                for (const Node& part : node.parts)
                    if (!emit(part)) return false;
                return true;
            case Node::Kind::Alternation:
                return alternation(node.parts, 0);
            case Node::Kind::Repeat:
                return repeat(node.parts.front(), node.min, node.max);
        }
        return false;
    }

    bool finish() {
        Step match;
        match.op = Step::Op::Match;
        return add(match);
    }

    // Sets firstBytes and mayBeEmpty from the steps reached before any
    // byte is taken; assertions are taken as holding.
    static void entry(const std::vector<Step>& program, std::bitset<256>& firstBytes, bool& mayBeEmpty) {
        std::vector<bool> seen(program.size());
        std::vector<std::uint32_t> todo{0};
        firstBytes.reset();
        mayBeEmpty = false;
        while (!todo.empty()) {
            const std::uint32_t at = todo.back();
            todo.pop_back();
            if (seen[at]) continue;
            seen[at] = true;
            const Step& step = program[at];
            switch (step.op) {
                case Step::Op::Byte:
                    firstBytes |= step.bytes;
                    break;
                case Step::Op::Match:
                    mayBeEmpty = true;
                    break;
                case Step::Op::Split:
                    todo.push_back(step.other);
                    todo.push_back(step.next);
                    break;
                case Step::Op::Jump:
                    todo.push_back(step.next);
                    break;
                case Step::Op::Assert:
                    todo.push_back(at + 1);
                    break;
            }
        }
    }

private:
    std::vector<Step>& program_;

    std::uint32_t here() const { return static_cast<std::uint32_t>(program_.size()); }

    bool add(const Step& step) {
        if (program_.size() >= kMaxSteps) return false;
        program_.push_back(step);
        return true;
    }

    bool branch(Step::Op op, std::uint32_t& at) {
        at = here();
        Step step;
        step.op = op;
        return add(step);
    }

    // parts[from] or (the rest): Split to both, a Jump past the rest.
    bool alternation(const std::vector<Node>& parts, std::size_t from) {
        if (from + 1 == parts.size()) return emit(parts[from]);
        std::uint32_t split = 0, jump = 0;
        if (!branch(Step::Op::Split, split)) return false;
        program_[split].next = here();
        if (!emit(parts[from]) || !branch(Step::Op::Jump, jump)) return false;
        program_[split].other = here();
        if (!alternation(parts, from + 1)) return false;
        program_[jump].next = here();
        return true;
    }

    // `min` copies, then either a loop or (max - min) optional copies that
    // each leave for the end when skipped.
    bool repeat(const Node& part, int min, int max) {
        const bool loop = max < 0;
        for (int i = 0; i < min - (loop && min > 0 ? 1 : 0); ++i)
            if (!emit(part)) return false;
        std::uint32_t split = 0;
        if (loop && min > 0) {
            const std::uint32_t start = here();
            if (!emit(part) || !branch(Step::Op::Split, split)) return false;
            program_[split].next = start;
            program_[split].other = here();
            return true;
        }
        if (loop) {
            std::uint32_t jump = 0;
            if (!branch(Step::Op::Split, split)) return false;
            program_[split].next = here();
            if (!emit(part) || !branch(Step::Op::Jump, jump)) return false;
            program_[jump].next = split;
            program_[split].other = here();
            return true;
        }
        std::vector<std::uint32_t> skips;
        for (int i = min; i < max; ++i) {
            if (!branch(Step::Op::Split, split)) return false;
            skips.push_back(split);
            program_[split].next = here();
            if (!emit(part)) return false;
        }
        for (const std::uint32_t skip : skips) program_[skip].other = here();
        return true;
    }
};

Expression::Expression(std::string_view pattern, bool ignoreCase) {
    const Parsed parsed = parse(pattern, ignoreCase);
    // Written out even when refused: whoever is asked next about what is
    // wrong (the C library's regcomp) writes repeats out without a limit.
    Compiler compiler(program_);
    const bool fits = compiler.emit(parsed.tree) && compiler.finish();
    refusal_ = fits ? parsed.refusal : Refusal::TooLarge;
    if (refusal_ != Refusal::None) {
        program_.clear();
        return;
    }
    Compiler::entry(program_, firstBytes_, mayBeEmpty_);
}

}  // namespace ere
