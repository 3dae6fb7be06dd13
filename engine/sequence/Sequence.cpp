/*
 * Keeps started coroutines in one list and resumes them as their waits end. StartSequence hands
 * the coroutine frame to the runner, which runs it at once to its first suspension; the awaiters
 * record in the promise what it waits for, and AfterUpdate polls that record. A sequence awaiting
 * a child is not polled but resumed by the child's end. Stopping only flags an entry: Sweep
 * destroys the frames later, when depth_ shows that no sequence is on the call stack.
 */
#include "engine/sequence/Sequence.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Once entered here, the frame behind h belongs to the runner until Sweep destroys it.
struct Entry {
    uint64_t id;
    Sequence::Handle h;
    Ref<Component> owner;
    uint64_t parent = 0;  // the sequence that awaits this one, if any
    bool stopped = false;
};

class SequenceRunner final : public EngineSystem {
  public:
    // Both statics are initialised on the first call, so the runner is added to the engine's
    // systems once, when it is first needed.
    static SequenceRunner& Get() {
        static SequenceRunner r;
        static bool registered = (Engine::Get().AddSystem(&r), true);
        (void)registered;
        return r;
    }

    int order() const override { return 100; }

    // The id goes into the promise before the first resume, because SuspendOnChild uses it to find
    // the parent's entry. Ids start at 1, leaving 0 for "no parent" and for an empty
    // SequenceHandle. The sequence may already have ended when its id is returned.
    uint64_t Start(Component* owner, Sequence::Handle h, uint64_t parent) {
        uint64_t id = nextId_++;
        h.promise().id = id;
        entries_.push_back({id, h, Ref<Component>(owner), parent});
        Resume(id);
        return id;
    }

    // The pointer is good only until entries_ grows or is swept, so search again after anything
    // that can start a sequence.
    Entry* Find(uint64_t id) {
        for (auto& e : entries_)
            if (e.id == id) return &e;
        return nullptr;
    }

    bool Running(uint64_t id) {
        Entry* e = Find(id);
        return e && !e->stopped && !e->h.done();
    }

    // Stops the children it awaits as well, and theirs in turn. The flag is set before the
    // recursion, and nothing is erased, so the loops over entries_ stay valid.
    void Stop(uint64_t id) {
        Entry* e = Find(id);
        if (!e || e->stopped) return;
        e->stopped = true;
        for (auto& c : entries_)
            if (c.parent == id) Stop(c.id);
    }

    // Also stops entries whose owner reference has become empty. It only flags them; the frames go
    // at a later sweep.
    void StopOwnedBy(const Component* c) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].owner.get() == c || !entries_[i].owner) Stop(entries_[i].id);
    }

    void AfterUpdate() override {
        // Sequences started during this pass land beyond count. They have already run to their
        // first wait and are first polled in the next pass.
        size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            // Copied out because Resume can start sequences and so move the entries.
            uint64_t id = entries_[i].id;
            if (Ready(entries_[i])) Resume(id);
        }
        Sweep();
    }

    void OnDeactivated(GameObject* go) override {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Component* c = entries_[i].owner.get();
            if (!c || c->gameObject() == go) Stop(entries_[i].id);
        }
        // A sequence may deactivate its own object while it runs. depth_ is then above 0, and its
        // frame has to outlive this call.
        if (depth_ == 0) Sweep();
    }

    void OnComponentDestroyed(Component* c) override {
        StopOwnedBy(c);
        if (depth_ == 0) Sweep();
    }

    void OnSceneUnloaded() override {
        for (auto& e : entries_)
            e.stopped = true;
        if (depth_ == 0) Sweep();
    }

    int Count() const {
        int n = 0;
        for (auto& e : entries_)
            if (!e.stopped && !e.h.done()) ++n;
        return n;
    }

  private:
    bool Ready(Entry& e) {
        if (e.stopped || e.h.done()) return false;
        if (!e.owner.alive()) {
            e.stopped = true;
            return false;
        }
        auto& p = e.h.promise();
        switch (p.wait) {
            case WaitKind::None:
                // Resume clears the wait, so None here means the sequence suspended on something
                // that recorded no wait, such as std::suspend_always; it goes on at the next poll.
                return true;
            case WaitKind::NextFrame:
                return Time::frameCount() > p.frame;
            case WaitKind::GameSeconds:
                return Time::timeAsDouble() >= p.until;
            case WaitKind::RealSeconds:
                return Time::unscaledTimeAsDouble() >= p.until;
            case WaitKind::Until:
                return !p.cond || p.cond();
            case WaitKind::Child:
                return false;  // the child resumes its parent when it ends
        }
        return false;
    }

    void Resume(uint64_t id) {
        Entry* e = Find(id);
        if (!e || e->stopped || e->h.done()) return;
        Sequence::Handle h = e->h;
        h.promise().wait = WaitKind::None;
        // Counts nested resumes: a sequence that starts or awaits another resumes it from inside
        // its own resume.
        depth_++;
        h.resume();
        depth_--;
        // Entries may have moved: look again.
        e = Find(id);
        // Not done means it suspended at another wait and keeps its entry. One stopped while it
        // ran does not wake its parent.
        if (!e || !h.done() || e->stopped) return;
        uint64_t parent = e->parent;
        e->stopped = true;
        if (parent) {
            Entry* pe = Find(parent);
            // A child that ends inside Start finds its parent's wait still None, as SuspendOnChild
            // sets Child only afterwards. Without this test the parent would be resumed while it
            // is still running.
            if (pe && !pe->stopped && pe->h.promise().wait == WaitKind::Child && pe->h.promise().child == id)
                Resume(parent);
        }
    }

    void Sweep() {
        // Destroying a frame that is still running would be fatal; those wait for the next sweep.
        if (depth_ > 0) return;
        std::vector<Sequence::Handle> dead;
        std::erase_if(entries_, [&](Entry& e) {
            if (!e.stopped && !e.h.done()) return false;
            dead.push_back(e.h);
            return true;
        });
        // Done after the entries are gone, since destroying a frame runs the destructors of its
        // locals, and these could call back into the runner.
        for (auto h : dead)
            h.destroy();
    }

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace

// Rethrows to learn the exception's type. Returning normally takes the coroutine to its final
// suspension, so it counts as done and a waiting parent carries on.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error("Sequence stopped by an exception: ", ex.what());
    } catch (...) {
        Log::Error("Sequence stopped by an unknown exception");
    }
}

bool Sequence::ChildAwaiter::await_ready() {
    return !child || child.done();
}

// The child inherits the parent's owner, read before Start because Start can move the entries and
// leave pe dangling. The promise lives in the coroutine frame, so the parent reference stays good.
bool Sequence::ChildAwaiter::SuspendOnChild(promise_type& parent) {
    SequenceRunner& r = SequenceRunner::Get();
    Entry* pe = r.Find(parent.id);
    Component* owner = pe ? pe->owner.get() : nullptr;
    childId = r.Start(owner, child, parent.id);
    if (!r.Running(childId)) return false;  // finished at once: carry on without a frame's delay
    parent.wait = WaitKind::Child;
    parent.child = childId;
    return true;
}

void NextFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    h.promise().wait = WaitKind::NextFrame;
    // Ready asks for a larger frame count: suspended in frame 10, it resumes in frame 11 at the
    // earliest.
    h.promise().frame = Time::frameCount();
}

// Counts from the moment of suspension: 0.5 seconds at time 12.0 gives 12.5, and the first poll at
// or past that resumes. Zero or less still suspends, until the next poll.
void WaitForSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    h.promise().wait = WaitKind::GameSeconds;
    h.promise().until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().until = Time::unscaledTimeAsDouble() + seconds;
}

// Reached only after await_ready found the condition false. It moves into the promise, where Ready
// can call it again at each poll.
void WaitUntil::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    h.promise().wait = WaitKind::Until;
    h.promise().cond = std::move(cond);
}

// release() leaves seq empty, so from here the frame must either go to the runner or be destroyed
// by hand, as it is when the owner is unfit.
SequenceHandle StartSequence(Component* owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return {};
    if (!owner || owner->isDestroying() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("StartSequence: ", owner ? owner->name() : std::string("(none)"),
                     " is inactive or gone; the sequence does not start");
        h.destroy();
        return {};
    }
    return SequenceHandle(SequenceRunner::Get().Start(owner, h, 0));
}

void SequenceHandle::Stop() const {
    if (id_) SequenceRunner::Get().Stop(id_);
}

bool SequenceHandle::running() const {
    return id_ && SequenceRunner::Get().Running(id_);
}

void StopSequence(SequenceHandle& handle) {
    handle.Stop();
    handle = SequenceHandle();
}

void StopAllSequences(Component* owner) {
    SequenceRunner::Get().StopOwnedBy(owner);
}

// A parent and the child it awaits count separately, so one started sequence can add 2.
int RunningSequenceCount() {
    return SequenceRunner::Get().Count();
}

}  // namespace engine
