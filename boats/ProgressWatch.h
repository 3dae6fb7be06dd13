#pragma once
// Watches a boat's progress down the track. Speed says nothing about being stuck: a boat can drift
// sideways along a net, circle in a dead end or rock on a ramp's lip with plenty of speed and never
// get further. What counts is the best z reached: when it has not grown by `kGain` for `kSeconds`,
// the boat is going nowhere and is due a rescue.

class ProgressWatch {
  public:
    static constexpr float kSeconds = 4.0f;  // seconds without progress before a rescue
    static constexpr float kGain = 2.0f;     // world units the best z must grow to count as progress

    // Progress is counted from `z` from now on (a new run, a boat put back, a boat held still).
    void Restart(float z) {
        mark_ = z;
        idle_ = 0.0f;
        started_ = true;
    }
    // One step of `dt` seconds with the boat at `z`. True when the rescue is due; the watch then
    // starts over from `z`.
    bool Step(float z, float dt) {
        if (!started_) {
            Restart(z);
            return false;
        }
        if (z >= mark_ + kGain) {
            mark_ = z;
            idle_ = 0.0f;
            return false;
        }
        idle_ += dt;
        if (idle_ <= kSeconds) return false;
        Restart(z);
        return true;
    }
    // Seconds since the last progress.
    float idle() const { return idle_; }

  private:
    float mark_ = 0.0f;  // the best z when progress was last counted
    float idle_ = 0.0f;
    bool started_ = false;
};
