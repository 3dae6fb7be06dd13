#pragma once
// Watches a boat's progress down the track. Speed says nothing about being stuck: a boat can drift
// sideways along a net, circle in a dead end or rock on a ramp's lip with plenty of speed and never
// get further. What counts is the best z reached: when it has not grown by `kGain` for `kSeconds`,
// the boat is going nowhere and is due a rescue. A boat put back behind a spot that it then never
// gets past is put beyond it the next time, so no spot can hold it for good.

#include <algorithm>
#include <limits>

class ProgressWatch {
  public:
    static constexpr float kSeconds = 4.0f;  // seconds without progress before a rescue
    static constexpr float kGain = 2.0f;     // world units the best z must grow to count as progress

    enum class Rescue { None, Back, Beyond };

    // Progress is counted from `z` from now on (a new run, a boat put back, a boat held still).
    void Restart(float z) {
        mark_ = z;
        best_ = started_ ? std::max(best_, z) : z;
        idle_ = 0.0f;
        started_ = true;
    }
    // One step of `dt` seconds with the boat at `z`. Back: put the boat back behind where it is;
    // Beyond: it was put back before and got no further than then, put it past its best z. The watch
    // then starts over from `z`.
    Rescue Step(float z, float dt) {
        if (!started_) {
            Restart(z);
            return Rescue::None;
        }
        best_ = std::max(best_, z);
        if (z >= mark_ + kGain) {
            mark_ = z;
            idle_ = 0.0f;
            return Rescue::None;
        }
        idle_ += dt;
        if (idle_ <= kSeconds) return Rescue::None;
        Restart(z);
        return Rescued();
    }
    // A rescue is made now, by this watch or by another rule: Back, or Beyond when the boat got no
    // further than it had at the last rescue.
    Rescue Rescued() {
        const Rescue rescue = best_ < bestAtRescue_ + kGain ? Rescue::Beyond : Rescue::Back;
        bestAtRescue_ = best_;
        return rescue;
    }
    // Seconds since the last progress.
    float idle() const { return idle_; }
    // The furthest z reached since the watch started.
    float best() const { return best_; }

  private:
    float mark_ = 0.0f;  // the best z when progress was last counted
    float best_ = 0.0f;
    float bestAtRescue_ = -std::numeric_limits<float>::infinity();
    float idle_ = 0.0f;
    bool started_ = false;
};
