// Edges: sources that say where edges are, or what level the signal
// holds, come out as the pulses between edges; two edges at one instant
// are none; a pause ends the pulse before it.
#include <gtest/gtest.h>

#include <functional>

#include "sound/edges.h"
#include "formats/tape_block.h"
#include "sound/pulse_list.h"

// Pulses as a failure shows them: "855", a silence "(3500)".
inline void PrintTo(const Pulse& pulse, std::ostream* os) {
    *os << (pulse.silence ? "(" : "") << pulse.tstates << (pulse.silence ? ")" : "");
}
inline void PrintTo(const PulseRun& run, std::ostream* os) { *os << run.tstates << "x" << run.count; }

namespace {

struct EdgeCase {
    const char* what;
    std::function<void(Edges&)> feed;
    std::vector<Pulse> pulses;
};

Pulse p(double t) { return {t, false}; }
Pulse s(double t) { return {t, true}; }

TEST(SignalEdges, PulsesBetweenEdges) {
    const EdgeCase cases[] = {
        {"edges: each pulse ends at the next edge, the last at the end",
         [](Edges& e) { e.edge(10); e.edge(20); e.edge(30); }, {p(10), p(20), p(30)}},
        {"a hold lengthens the pulse", [](Edges& e) { e.edge(10); e.hold(5); e.edge(20); }, {p(15), p(20)}},
        {"levels: an edge only where the level changes",
         [](Edges& e) { e.level(true, 4); e.level(true, 4); e.level(false, 3); e.level(true, 2); }, {p(8), p(3), p(2)}},
        {"a low level at the start is a silence", [](Edges& e) { e.level(false, 7); e.level(true, 3); }, {s(7), p(3)}},
        {"a pulse of no length: the pulses either side of it are one",
         [](Edges& e) { e.edge(10); e.edge(0); e.edge(20); e.edge(5); }, {p(30), p(5)}},
        {"a pause ends the pulse, then is a silence",
         [](Edges& e) { e.edge(10); e.edge(20); e.pause(100); e.edge(30); }, {p(10), p(20), s(100), p(30)}},
        {"pauses together are one silence", [](Edges& e) { e.edge(10); e.pause(50); e.pause(50); e.edge(1); }, {p(10), s(100), p(1)}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        PulseList list;
        Edges edges(list);
        c.feed(edges);
        edges.finish();
        EXPECT_EQ(list.pulses, c.pulses);
    }
}

TEST(SignalEdges, StopsPastTheLongestTape) {
    PulseList list;
    Edges edges(list);
    for (int i = 0; i < 3 && !edges.full(); ++i) edges.hold(Edges::kLongestSignal / 2);
    EXPECT_TRUE(edges.full());
}

}  // namespace
