// Between a source that knows where the signal's edges are, or only what
// level it holds when, and a pulse sink, which takes the time from one
// edge to the next. Tape files say it both ways: a TZX tone is a row of
// edges, a direct recording a row of levels, a generalised data block's
// symbols either; two edges at the same instant (a pulse of no length)
// are no edge at all. Edges turns all of it into pulses.
#pragma once

#include "sound/pulses.h"

class Edges {
public:
    explicit Edges(PulseSink& out) : out_(out) {}

    // An edge, then `tstates` at the new level.
    void edge(double tstates);
    // `tstates` more at the level the signal holds.
    void hold(double tstates);
    // `tstates` at the level `high`: an edge first where it differs.
    void level(bool high, double tstates);
    // The pulse under way ends (the edge that starts a pause ends it),
    // then `tstates` without an edge; the signal is low after it.
    void pause(double tstates);
    // The pulse under way, if any, handed on: at the end of the signal.
    void finish();

    bool high() const { return high_; }
    // Past the longest signal a tape holds (kLongestSignal, or
    // kMostEdges edges: two hours of edges 9,000 a second, more than a
    // recording's hiss gives): a source stops playing, as a hostile file of
    // tiny blocks each asking for 65,535 pulses would otherwise play for
    // days.
    bool full() const { return elapsed_ > kLongestSignal || edges_ > kMostEdges; }

    static constexpr double kLongestSignal = 2.0 * 3600 * kTstatesPerSecond;
    static constexpr unsigned long long kMostEdges = 1ULL << 26;

private:
    void emitDone();

    PulseSink& out_;
    bool high_ = false;
    // Since the last edge (or pause): the time at the level, and whether
    // an edge has started it (else it is a silence still).
    double run_ = 0;
    bool started_ = false;
    // The pulse before, not handed on yet: an edge at the same instant as
    // the one that ended it takes that edge back.
    double done_ = 0;
    bool haveDone_ = false;
    double elapsed_ = 0;
    unsigned long long edges_ = 0;
};
