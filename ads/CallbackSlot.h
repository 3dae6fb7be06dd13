#pragma once
// A pending callback that handlers can be added to and removed from, from any thread: each change
// is a compare-and-swap of an immutable handler list, so a host thread adding a handler can never
// tear the list that the main thread is running.

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CallbackSlot {
  public:
    using Handler = std::function<void()>;

    // Returns an id for Remove; an empty handler is not added (returns 0).
    int Add(Handler handler);
    void Remove(int id);
    // Replaces whatever was pending with this one handler (or with nothing).
    void Set(Handler handler);
    void Clear();
    bool empty() const;

    // Takes every pending handler out, then runs them once in the order they were added. A handler
    // that leaves a new callback here (a new request from inside a reward) keeps it pending.
    // Returns whether anything ran.
    bool RunAndClear();

  private:
    struct Entry {
        int id;
        Handler fn;
    };
    using List = std::vector<Entry>;
    template <class Change>
    void Update(Change&& change);

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<int> nextId_{1};
};
