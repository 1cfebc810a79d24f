/*
 * Turns edges, levels and pauses into pulses and silences. The last whole pulse waits in done_
 * while run_ grows, as an edge at the same instant may still undo the one that ended it; finish
 * hands on both.
 */
#include "sound/edges.h"

void Edges::emitDone() {
    if (haveDone_) out_.pulse(done_);
    haveDone_ = false;
}

void Edges::edge(double tstates) {
    ++edges_;
    elapsed_ += tstates;
    high_ = !high_;
    // edge(500), edge(0), edge(300) make one pulse of 800: the third edge finds run_ at 0 and
    // takes the 500 back.
    if (started_ && run_ == 0) {
        // Two edges at one instant: the pulse before goes on.
        run_ = haveDone_ ? done_ : 0;
        // With no pulse to take back, the time counts as silence again.
        started_ = haveDone_;
        haveDone_ = false;
    } else if (started_) {
        emitDone();
        done_ = run_;
        haveDone_ = true;
        run_ = 0;
    } else {
        if (run_ > 0) out_.silence(run_);
        run_ = 0;
        started_ = true;
    }
    run_ += tstates;
}

void Edges::hold(double tstates) {
    elapsed_ += tstates;
    run_ += tstates;
}

void Edges::level(bool high, double tstates) {
    if (high != high_) edge(tstates);
    else
        hold(tstates);
}

void Edges::pause(double tstates) {
    elapsed_ += tstates;
    high_ = false;
    if (!started_) {
        run_ += tstates;  // one silence with the one before
        return;
    }
    finish();
    run_ = tstates;
}

void Edges::finish() {
    emitDone();
    if (started_ && run_ > 0) out_.pulse(run_);
    else if (!started_ && run_ > 0)
        out_.silence(run_);
    run_ = 0;
    started_ = false;
}
