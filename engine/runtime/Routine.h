#pragma once
// Engine::Routine: a step function that waits across frames, written as a C++20 coroutine.
//
//   Engine::Routine Blink(Engine::Ptr<Lamp> lamp)
//   {
//       co_await Engine::NextFrame{};               // the next frame, after OnFrame
//       co_await Engine::WaitForSeconds(0.5f);      // game seconds (time scale and pauses apply)
//       co_await Engine::WaitForSecondsRealtime(1); // real seconds
//       co_await Engine::WaitForEndOfFrame{};       // the end of this frame, after teardown
//       co_await Fade(lamp);                        // another routine, run nested to its end
//   }
//   Engine::RoutineScheduler::Start(*behaviour, Blink(lamp));
//
// A routine does nothing until it is started; its first step runs inside the start call. The scheduler resumes
// routines from the player's frame hooks: waits for a frame or a time after OnFrame (step 5 of the frame), waits for
// the end of the frame after the teardown of destroyed objects (step 8). A wait never ends in the frame it began in,
// except the end-of-frame wait begun before that frame's end.
//
// A nested routine runs its first step at once; the awaiting routine goes on as soon as it ends, in the same pass, and
// an exception it ends with is rethrown at the co_await. An exception that leaves the outermost routine is logged
// with its stack trace and ends the routine.
//
// A routine started on a behaviour is stopped when the behaviour is disabled, its object deactivated, or the
// behaviour destroyed (checked at every pass of the scheduler). Stopping destroys the routine's frames, which runs
// the destructors of its locals; a routine that stops itself (or is stopped from a routine it started) finishes its
// current step first and is destroyed when that step returns to the scheduler.
//
// Write routines as functions taking their arguments by value: a lambda coroutine must not capture, since its
// captures die with the lambda and not with the routine. Main thread only.

#include "engine/base/Ptr.h"
#include "engine/base/RefObject.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine
{

class Behaviour;
class RoutineHandle;

class [[nodiscard]] Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // Destroys a routine that was never started or awaited.
    ~Routine();

    // Holds a routine that can still be started or awaited.
    bool IsValid() const noexcept { return static_cast<bool>(m_Handle); }

    // Awaiting a routine runs it nested (see the file comment).
    struct NestedAwaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{m_Handle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) noexcept : m_Handle(handle) {}
    Handle m_Handle;
};

struct Routine::promise_type
{
    // The running routine this frame belongs to (set when started or awaited).
    RoutineHandle* task = nullptr;
    // The routine awaiting this one; null for the outermost.
    Handle continuation;
    std::exception_ptr exception;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

// Resumes in the next frame, after OnFrame.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame, after OnFrame, whose game time (Time::TimeSinceStart) is at least `seconds` past the
// game time of the frame the wait began in. A negative or NaN duration counts as 0.
struct WaitForSeconds
{
    explicit WaitForSeconds(float seconds) noexcept : m_Seconds(seconds > 0 ? seconds : 0.0f) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
    float m_Seconds;
};

// The same in real seconds (Time::RealtimeSinceStartup), whatever the time scale.
struct WaitForSecondsRealtime
{
    explicit WaitForSecondsRealtime(float seconds) noexcept : m_Seconds(seconds > 0 ? seconds : 0.0f) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
    float m_Seconds;
};

// Resumes at the end of the current frame, after the teardown of destroyed objects (the next frame's end when the
// wait begins during an end-of-frame pass).
struct WaitForEndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// A started routine, as the scheduler returns it: the handle to stop it with. It stays valid (and reports how the
// routine ended) after the routine is gone.
class RoutineHandle : public RefObject
{
public:
    RoutineHandle() = default;
    ~RoutineHandle() override;
    RoutineHandle(const RoutineHandle&) = delete;
    RoutineHandle& operator=(const RoutineHandle&) = delete;

    // Started, and neither ended nor stopped.
    bool IsRunning() const { return m_Running; }
    // Ended by a stop (the scheduler's, its owner's, or an exception) rather than by returning.
    bool WasStopped() const { return m_Stopped; }

private:
    friend class RoutineScheduler;
    friend struct Routine::NestedAwaiter;
    friend struct Routine::promise_type::FinalAwaiter;
    friend struct NextFrame;
    friend struct WaitForSeconds;
    friend struct WaitForSecondsRealtime;
    friend struct WaitForEndOfFrame;

    enum class Wait : uint8_t
    {
        None,
        NextFrame,
        Seconds,
        Realtime,
        EndOfFrame,
    };
    void BeginWait(Wait wait, double seconds) noexcept;

    Routine::Handle m_Root;
    Routine::Handle m_Leaf; // the innermost routine: the one to resume
    WeakPtr<Behaviour> m_Owner;
    bool m_HasOwner = false;
    bool m_Running = false;
    bool m_Stopped = false;
    bool m_InStep = false;
    Wait m_Wait = Wait::None;
    int64_t m_WaitFrame = 0;
    uint64_t m_WaitEndPass = 0;
    double m_Until = 0;
};

class RoutineScheduler
{
public:
    // Starts `routine` on `owner` and runs its first step before returning. Null, with an error line, when the
    // routine is empty or the behaviour is destroyed, disabled or on an inactive object (the routine is dropped).
    static Ptr<RoutineHandle> Start(Behaviour& owner, Routine routine);
    // Starts a routine that belongs to no behaviour: it runs until it ends or is stopped.
    static Ptr<RoutineHandle> Start(Routine routine);
    // Stops the routine (see the file comment); a null handle or a routine that already ended: nothing.
    static void Stop(const Ptr<RoutineHandle>& handle);
    static void Stop(RoutineHandle& handle);
    // Stops every routine started on `owner`.
    static void StopAll(const Behaviour& owner);
    // Routines started and still running.
    static int RunningCount();

    // Tests only: stops every routine and removes the frame hooks.
    static void ResetForTests();

private:
    static Ptr<RoutineHandle> StartTask(Routine routine, Behaviour* owner);
    static void RunPass(bool endOfFrame);
    static bool IsDue(const RoutineHandle& task, bool endOfFrame);
    static void Resume(RoutineHandle& task);
    static void StopTask(RoutineHandle& task);
    static void EnsureHooks();
    static void Compact();
};

} // namespace Engine
