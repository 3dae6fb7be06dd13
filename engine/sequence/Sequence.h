#pragma once
// Timed sequences: behaviour that spans frames, written as a C++20 coroutine.
//
//   Sequence Flash(Ref<Image> img) {
//       img->setColor(Color::white());
//       co_await WaitForSeconds(0.2f);           // game time: stops while timeScale is 0
//       co_await WaitForSecondsRealtime(0.1f);   // real time
//       co_await WaitUntil([&] { return ready; });
//       co_await NextFrame();
//       co_await OtherSequence();                // runs it to the end first
//   }
//   StartSequence(this, Flash(image));
//
// A sequence runs synchronously up to its first wait when started. It belongs to a component: it stops
// when that component is destroyed or its object deactivated. Waits resume after Update, in the
// order sequences were started. Captured references must outlive the sequence: prefer values and Refs.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until, Child };

class Sequence {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;          // resume time for the seconds waits
        int64_t frame = 0;           // frame in which it suspended, for NextFrame
        std::function<bool()> cond;  // for Until
        uint64_t child = 0;          // sequence id waited on, for Child
        uint64_t id = 0;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a sequence inside another runs it as a child owned by the same component.
    struct ChildAwaiter {
        Handle child;
        bool await_ready();
        template <class P>
        bool await_suspend(std::coroutine_handle<P> parent) {
            return SuspendOnChild(parent.promise());
        }
        void await_resume() {}
        bool SuspendOnChild(promise_type& parent);
        uint64_t childId = 0;
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

  private:
    Handle h_;
};

// Stops a sequence early. Copyable; stopping a finished sequence does nothing.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(uint64_t id) : id_(id) {}
    void Stop() const;
    bool running() const;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    uint64_t id_ = 0;
};

SequenceHandle StartSequence(Component* owner, Sequence seq);
void StopSequence(SequenceHandle& handle);
void StopAllSequences(Component* owner);
int RunningSequenceCount();

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : cond(std::move(c)) {}
    std::function<bool()> cond;
    bool await_ready() const { return cond(); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const noexcept {}
};

}  // namespace engine
