#pragma once
// The save files' own writer thread. A save is flushed to the disk twice (the file, then the folder)
// before it counts as written, which costs a millisecond or two on a quiet disk and far more on a
// busy one; the game saves several times a race, at moments (a race's start, its end) where the
// frame would wait for it. Handed to this thread, the frame goes on at once and the files come out
// the same, one after the other in the order they were saved.
//
// Hazard: until Flush returns, a file on the disk may still hold an earlier save. Everything that
// reads, moves or deletes a save file flushes first.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace detail {

class SaveWriter {
  public:
    // One save: writes its file and says whether that worked (it logs why not itself).
    using Write = std::function<bool()>;

    SaveWriter();
    ~SaveWriter();  // finishes every queued write first
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Runs after every write submitted before it.
    void Submit(Write write);
    // Returns once every write submitted before the call is done; false if any of them failed since
    // the last Flush.
    bool Flush();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Write> queue_;
    bool busy_ = false;
    bool stop_ = false;
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace detail
