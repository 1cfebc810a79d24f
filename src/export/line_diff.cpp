#include "export/line_diff.h"

#include <algorithm>
#include <vector>

namespace {

// One line of the diff: kept (' '), removed ('-') or added ('+').
struct Op {
    char kind;
    const std::string* text;
};

std::vector<Op> matchByNumber(std::span<const NumberedLine> a, std::span<const NumberedLine> b) {
    std::vector<Op> ops;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].number < b[j].number)) {
            ops.push_back({'-', &a[i++].text});
        } else if (i == a.size() || b[j].number < a[i].number) {
            ops.push_back({'+', &b[j++].text});
        } else if (a[i].text == b[j].text) {
            ops.push_back({' ', &a[i++].text});
            ++j;
        } else {
            ops.push_back({'-', &a[i++].text});
            ops.push_back({'+', &b[j++].text});
        }
    }
    // Within a run of changed lines, all that go come before all that come,
    // each side in its own order, as diff -u writes a change.
    for (auto run = ops.begin(); run != ops.end();) {
        run = std::find_if(run, ops.end(), [](const Op& op) { return op.kind != ' '; });
        const auto end = std::find_if(run, ops.end(), [](const Op& op) { return op.kind == ' '; });
        std::stable_partition(run, end, [](const Op& op) { return op.kind == '-'; });
        run = end;
    }
    return ops;
}

// A range as diff -u writes it: "start,count", the start alone for one
// line, and for none the line before it ("0,0" before the first).
std::string range(std::size_t before, std::size_t count) {
    if (count == 0) return std::to_string(before) + ",0";
    if (count == 1) return std::to_string(before + 1);
    return std::to_string(before + 1) + "," + std::to_string(count);
}

}  // namespace

std::string unifiedLineDiff(std::span<const NumberedLine> a, std::span<const NumberedLine> b, std::string_view nameA,
                            std::string_view nameB) {
    const std::vector<Op> ops = matchByNumber(a, b);
    std::string out;
    std::size_t at = 0;
    // Lines of each side before ops[at].
    std::size_t lineA = 0, lineB = 0;
    while (at < ops.size()) {
        const auto change = std::find_if(ops.begin() + static_cast<long>(at), ops.end(),
                                         [](const Op& op) { return op.kind != ' '; });
        if (change == ops.end()) break;
        // The hunk starts kDiffContext kept lines before the change and ends
        // where more than twice that many kept lines follow the last change.
        std::size_t first = static_cast<std::size_t>(change - ops.begin());
        const std::size_t begin = first - std::min(first - at, kDiffContext);
        for (std::size_t k = at; k < begin; ++k) {
            lineA += ops[k].kind != '+';
            lineB += ops[k].kind != '-';
        }
        std::size_t end = first;
        for (std::size_t kept = 0; end < ops.size(); ++end) {
            kept = ops[end].kind == ' ' ? kept + 1 : 0;
            if (kept > 2 * kDiffContext) break;
        }
        // Back to kDiffContext kept lines after the last change.
        std::size_t last = end;
        while (last > first && ops[last - 1].kind == ' ') --last;
        end = std::min(ops.size(), last + kDiffContext);
        std::size_t countA = 0, countB = 0;
        std::string body;
        for (std::size_t k = begin; k < end; ++k) {
            countA += ops[k].kind != '+';
            countB += ops[k].kind != '-';
            body += ops[k].kind + *ops[k].text + "\n";
        }
        if (out.empty()) out = "--- " + std::string(nameA) + "\n+++ " + std::string(nameB) + "\n";
        out += "@@ -" + range(lineA, countA) + " +" + range(lineB, countB) + " @@\n" + body;
        lineA += countA;
        lineB += countB;
        at = end;
    }
    return out;
}
