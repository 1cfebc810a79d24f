// Following every state of the program at once over the text: each byte
// moves the threads that take it one step on, and a thread that reaches a
// state another got to first in the same byte is dropped, so a search
// costs at most (text bytes + 1) x (program steps) visits.
#include "base/ere.h"

namespace ere {

namespace {

bool isWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool holds(Assertion assertion, std::string_view text, std::size_t at) {
    const bool before = at > 0 && isWordByte(static_cast<unsigned char>(text[at - 1]));
    const bool after = at < text.size() && isWordByte(static_cast<unsigned char>(text[at]));
    switch (assertion) {
        case Assertion::LineStart:
            return at == 0;
        case Assertion::LineEnd:
            return at == text.size();
        case Assertion::WordEdge:
            return before != after;
        case Assertion::NotWordEdge:
            return before == after;
        case Assertion::WordStart:
            return !before && after;
        case Assertion::WordEnd:
            return before && !after;
    }
    return false;
}

// A thread waiting at a Byte step, and where its match began.
struct Thread {
    std::uint32_t step;
    std::size_t start;
};

class Run {
public:
    Run(const std::vector<Step>& program, std::string_view text)
        : program_(program), text_(text), seenIn_(program.size(), kNever) {}

    // Follows the steps that take no byte from `step` at `at`, keeping the
    // threads that wait for a byte in `into` and noting matches.
    void enter(std::vector<Thread>& into, std::uint32_t step, std::size_t start, std::size_t at) {
        todo_.assign(1, step);
        while (!todo_.empty()) {
            const std::uint32_t s = todo_.back();
            todo_.pop_back();
            if (seenIn_[s] == at) continue;
            seenIn_[s] = at;
            const Step& here = program_[s];
            switch (here.op) {
                case Step::Op::Byte:
                    into.push_back({s, start});
                    break;
                case Step::Op::Match:
                    note(start, at);
                    break;
                case Step::Op::Jump:
                    todo_.push_back(here.next);
                    break;
                case Step::Op::Split:
                    todo_.push_back(here.other);
                    todo_.push_back(here.next);
                    break;
                case Step::Op::Assert:
                    if (holds(here.assertion, text_, at)) todo_.push_back(s + 1);
                    break;
            }
        }
    }

    // The threads of `now` that take the byte at `at`, moved on into `next`.
    void advance(const std::vector<Thread>& now, std::vector<Thread>& next, std::size_t at) {
        const auto byte = static_cast<unsigned char>(text_[at]);
        for (const Thread& thread : now) {
            // Threads are in the order of their starts: past a match, later starts cannot win.
            if (best_ && thread.start > best_->begin) break;
            if (program_[thread.step].bytes[byte]) enter(next, thread.step + 1, thread.start, at + 1);
        }
    }

    const std::optional<Span>& best() const { return best_; }

private:
    static constexpr std::size_t kNever = static_cast<std::size_t>(-1);
    const std::vector<Step>& program_;
    std::string_view text_;
    // The position at which each step was last entered.
    std::vector<std::size_t> seenIn_;
    std::vector<std::uint32_t> todo_;
    std::optional<Span> best_;

    void note(std::size_t start, std::size_t end) {
        if (!best_ || start < best_->begin || (start == best_->begin && end > best_->end)) best_ = Span{start, end};
    }
};

}  // namespace

std::optional<Span> Expression::search(std::string_view text, std::size_t from) const {
    if (refusal_ != Refusal::None || from > text.size()) return std::nullopt;
    Run run(program_, text);
    std::vector<Thread> now, next;
    for (std::size_t at = from;; ++at) {
        // With nothing under way, skip to where a match could start.
        if (now.empty() && !run.best() && !mayBeEmpty_)
            while (at < text.size() && !firstBytes_[static_cast<unsigned char>(text[at])]) ++at;
        // A thread starting here comes after every earlier start.
        if (!run.best()) run.enter(now, 0, at, at);
        if (at == text.size() || (now.empty() && run.best())) break;
        next.clear();
        run.advance(now, next, at);
        now.swap(next);
        if (now.empty() && run.best()) break;
    }
    return run.best();
}

}  // namespace ere
