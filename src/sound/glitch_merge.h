// Hiss that crosses the trigger level makes pulses far shorter than any
// the tape holds. One inside a pulse (two extra edges) splits it in three:
// the three are one. Two at an edge (the edge seen three times) leave the
// pulses either side whole: they go to the pulse before.
#pragma once

#include <cstddef>
#include <optional>

class GlitchMerge {
public:
    // `pulse` in; gives the pulse before it, whole, when there is one.
    std::optional<double> push(double pulse, double shortest) {
        if (pulse < shortest && pending_) {
            tiny_ += pulse;
            ++tinyCount_;
            return std::nullopt;
        }
        std::optional<double> out;
        if (tinyCount_ % 2 == 1) {
            *pending_ += tiny_ + pulse;
        } else {
            if (pending_) out = *pending_ + tiny_;
            pending_ = pulse;
        }
        tiny_ = 0;
        tinyCount_ = 0;
        return out;
    }
    // The pulse held back, as the signal stops.
    std::optional<double> flush() {
        std::optional<double> out;
        if (pending_) out = *pending_ + tiny_;
        pending_.reset();
        tiny_ = 0;
        tinyCount_ = 0;
        return out;
    }

private:
    std::optional<double> pending_;
    double tiny_ = 0;
    std::size_t tinyCount_ = 0;
};
