/*
 * Keeps a list of started coroutines and resumes those that are due from two frame hooks, one
 * after OnFrame and one at the end of the frame. Starting wraps the coroutine in a RoutineHandle
 * and runs its first step; an awaiter then records on that handle what is waited for, and RunPass
 * asks IsDue before it calls Resume. Nested routines share one handle: m_Root is the outermost
 * frame, which the handle owns, and m_Leaf the frame to resume. Ended handles stay in the list
 * until Compact removes them outside a pass.
 */
#include "engine/runtime/Routine.h"

#include "engine/runtime/Console.h"
#include "engine/runtime/FrameHooks.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine
{

namespace
{

struct SchedulerState
{
    // Running routines in start order, and ended ones until the next compaction.
    std::vector<std::shared_ptr<RoutineHandle>> tasks;
    // Counts end-of-frame passes, so that a wait begun during one can be told from a wait begun
    // before it.
    uint64_t endOfFramePasses = 0;
    // Hook ids; 0 means not installed.
    int afterFrameHook = 0;
    int endOfFrameHook = 0;
    // While set, Compact leaves the list alone, so the index of the running pass stays right.
    bool inPass = false;
    bool hasEnded = false;
};

// Never destroyed: routine frames left at exit hold references into other process-wide state, which may already
// be gone by then; their memory stays reachable, so nothing is reported as leaked.
SchedulerState& State()
{
    static SchedulerState* state = new SchedulerState();
    return *state;
}

bool AcceptsRoutines(const Behaviour& behaviour)
{
    const SceneObject* object = behaviour.Owner();
    return !behaviour.IsDestroyed() && behaviour.Enabled() && object && object->ActiveInHierarchy();
}

void LogRoutineException(const std::exception_ptr& exception)
{
    // An exception_ptr does not show its type, so it is rethrown here to sort it by catch clause.
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& e)
    {
        Console::LogException(e);
    }
    catch (...)
    {
        Console::LogError("A routine ended with an exception that is not a std::exception");
    }
}

} // namespace

// ---- Routine ----

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        // The frame held so far is destroyed first, or it would leak; emptying the other side
        // keeps a single owner per frame.
        if (m_Handle) m_Handle.destroy();
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_Handle) m_Handle.destroy();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept
{
    RoutineHandle* task = parent.promise().task;
    promise_type& nested = child.promise();
    nested.task = task;
    nested.continuation = parent;
    if (task)
    {
        // From here a wait begun in the child is resumed in the child, not in the parent.
        task->m_Leaf = child;
        task->m_Wait = RoutineHandle::Wait::None;
    }
    // Returning the child's handle switches straight to it, so its first step runs at once and
    // deep nesting does not grow the stack.
    return child;
}

void Routine::NestedAwaiter::await_resume() const
{
    // The child is suspended at its final point and its frame still exists, so its promise can be
    // read here.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept
{
    promise_type& promise = self.promise();
    // The outermost routine has nobody to go on with: the no-op coroutine returns control to
    // Resume, which then finds the root done.
    if (!promise.continuation) return std::noop_coroutine();
    RoutineHandle* task = promise.task;
    // The parent becomes the frame to resume again before it goes on, so its next wait is resumed
    // in the right place.
    if (task) task->m_Leaf = promise.continuation;
    // A stopped routine goes no further: its frames are destroyed once control is back in the scheduler.
    if (task && task->m_Stopped) return std::noop_coroutine();
    return promise.continuation;
}

// ---- waits ----

void RoutineHandle::BeginWait(Wait wait, double seconds) noexcept
{
    m_Wait = wait;
    m_WaitFrame = Time::FrameCount64();
    m_WaitEndPass = State().endOfFramePasses;
    // Stored as an absolute time: 0.5 s begun at game time 10.0 gives 10.5, which IsDue compares
    // with the clock of later frames.
    if (wait == Wait::Seconds)
        m_Until = static_cast<double>(Time::TimeSinceStart()) + seconds;
    else if (wait == Wait::Realtime)
        m_Until = static_cast<double>(Time::RealtimeSinceStartup()) + seconds;
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept
{
    // Only the wait is recorded. As await_suspend returns void, the routine stays suspended and
    // control goes back to Resume.
    if (RoutineHandle* task = routine.promise().task) task->BeginWait(RoutineHandle::Wait::NextFrame, 0);
}

void WaitForSeconds::await_suspend(Routine::Handle routine) const noexcept
{
    if (RoutineHandle* task = routine.promise().task) task->BeginWait(RoutineHandle::Wait::Seconds, m_Seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const noexcept
{
    if (RoutineHandle* task = routine.promise().task) task->BeginWait(RoutineHandle::Wait::Realtime, m_Seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle routine) const noexcept
{
    if (RoutineHandle* task = routine.promise().task) task->BeginWait(RoutineHandle::Wait::EndOfFrame, 0);
}

RoutineHandle::~RoutineHandle()
{
    // The scheduler destroys the frames of every routine it lets go; this covers a handle dropped before it ran.
    if (m_Root) m_Root.destroy();
}

// ---- scheduler ----

Ptr<RoutineHandle> RoutineScheduler::Start(Behaviour& owner, Routine routine)
{
    return StartTask(std::move(routine), &owner);
}

Ptr<RoutineHandle> RoutineScheduler::Start(Routine routine)
{
    return StartTask(std::move(routine), nullptr);
}

Ptr<RoutineHandle> RoutineScheduler::StartTask(Routine routine, Behaviour* owner)
{
    if (!routine.m_Handle)
    {
        Console::LogError("Routine couldn't be started: it is empty (already started or awaited)");
        return nullptr;
    }
    if (owner && !AcceptsRoutines(*owner))
    {
        Console::LogError("Routine couldn't be started because the behaviour '" + owner->Name() +
                          "' is destroyed, disabled or on an inactive object");
        return nullptr;
    }
    EnsureHooks();
    auto task = std::make_shared<RoutineHandle>();
    // Ownership of the frame moves to the handle, so the Routine parameter has nothing left to
    // destroy.
    task->m_Root = std::exchange(routine.m_Handle, {});
    task->m_Leaf = task->m_Root;
    task->m_Root.promise().task = task.get();
    if (owner)
    {
        task->m_Owner = Ptr<Behaviour>::FromThis(owner);
        // Tells a routine without an owner from one whose owner is gone; the weak reference alone
        // would be empty in both cases.
        task->m_HasOwner = true;
    }
    // Marked as running and listed before the first step, so that a stop issued during that step
    // finds it. The step may also run to the end, and the returned handle then already reads as
    // not running.
    task->m_Running = true;
    State().tasks.push_back(task);
    Resume(*task);
    return Ptr<RoutineHandle>(std::move(task));
}

void RoutineScheduler::Stop(const Ptr<RoutineHandle>& handle)
{
    if (RoutineHandle* task = handle.Get()) Stop(*task);
}

void RoutineScheduler::Stop(RoutineHandle& handle)
{
    StopTask(handle);
    Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner)
{
    SchedulerState& s = State();
    // By index: stopping runs destructors, which may start routines.
    for (size_t i = 0; i < s.tasks.size(); ++i)
    {
        // A copy keeps the handle alive while StopTask runs destructors, which may themselves stop
        // routines and compact the list.
        const std::shared_ptr<RoutineHandle> task = s.tasks[i];
        if (task->m_Running && task->m_HasOwner && task->m_Owner.Lock().Get() == &owner) StopTask(*task);
    }
    Compact();
}

int RoutineScheduler::RunningCount()
{
    int count = 0;
    for (const auto& task : State().tasks)
        if (task->m_Running) ++count;
    return count;
}

void RoutineScheduler::StopTask(RoutineHandle& task)
{
    if (!task.m_Running) return;
    // Flags change before frames are destroyed, so a destructor that stops this same routine again
    // returns at the check above.
    task.m_Running = false;
    task.m_Stopped = true;
    State().hasEnded = true;
    // Inside its own step the frames are still on the stack: Resume destroys them once the step returns.
    if (!task.m_InStep)
    {
        task.m_Leaf = {};
        if (Routine::Handle root = std::exchange(task.m_Root, {})) root.destroy();
    }
}

void RoutineScheduler::Resume(RoutineHandle& task)
{
    task.m_InStep = true;
    task.m_Wait = RoutineHandle::Wait::None;
    // Returns when the innermost routine begins a wait, when the root ends, or when a stopped
    // nested routine ends. Until then m_InStep makes StopTask put off the destruction and RunPass
    // skip this routine.
    task.m_Leaf.resume();
    task.m_InStep = false;

    const Routine::Handle root = task.m_Root;
    if (root.done())
    {
        // Copied out first, because the promise that holds it goes away with the frame.
        const std::exception_ptr exception = root.promise().exception;
        task.m_Running = false;
        // A routine that stopped itself and then returned normally still counts as stopped.
        task.m_Stopped = task.m_Stopped || static_cast<bool>(exception);
        task.m_Leaf = {};
        task.m_Root = {};
        State().hasEnded = true;
        root.destroy();
        if (exception) LogRoutineException(exception);
    }
    else if (task.m_Stopped)
    {
        // The stop came during the step and only set flags; with the step off the stack, the
        // frames can now be destroyed.
        task.m_Leaf = {};
        task.m_Root = {};
        root.destroy();
    }
}

bool RoutineScheduler::IsDue(const RoutineHandle& task, bool endOfFrame)
{
    using Wait = RoutineHandle::Wait;
    // RunPass raises the counter before it walks the list. A wait begun before pass 8 recorded 7
    // and is due in pass 8; one begun during pass 8 recorded 8 and is due in pass 9.
    if (endOfFrame) return task.m_Wait == Wait::EndOfFrame && State().endOfFramePasses > task.m_WaitEndPass;
    // The frame test makes even a wait of 0 seconds last until a later frame.
    if (task.m_Wait == Wait::None || task.m_Wait == Wait::EndOfFrame || Time::FrameCount64() <= task.m_WaitFrame)
        return false;
    if (task.m_Wait == Wait::Seconds) return static_cast<double>(Time::TimeSinceStart()) >= task.m_Until;
    if (task.m_Wait == Wait::Realtime) return static_cast<double>(Time::RealtimeSinceStartup()) >= task.m_Until;
    return true;
}

void RoutineScheduler::RunPass(bool endOfFrame)
{
    SchedulerState& s = State();
    if (s.inPass) return;
    s.inPass = true;
    if (endOfFrame) ++s.endOfFramePasses;
    // By index, re-reading the size: routines started during the pass are appended and wait for their own frame.
    for (size_t i = 0; i < s.tasks.size(); ++i)
    {
        // Refers to the handle, not to the vector's slot, since a routine started during Resume
        // may make the vector reallocate.
        RoutineHandle& task = *s.tasks[i];
        if (!task.m_Running || task.m_InStep) continue;
        if (task.m_HasOwner)
        {
            const Ptr<Behaviour> owner = task.m_Owner.Lock();
            if (!owner.Get() || !AcceptsRoutines(*owner.Get()))
            {
                // The owner is checked before IsDue, so a routine is stopped at this pass even if
                // its wait has long to run.
                StopTask(task);
                continue;
            }
        }
        if (IsDue(task, endOfFrame)) Resume(task);
    }
    // Cleared before Compact, which would otherwise return without removing anything.
    s.inPass = false;
    Compact();
}

void RoutineScheduler::Compact()
{
    SchedulerState& s = State();
    if (s.inPass || !s.hasEnded) return;
    s.hasEnded = false;
    // Drops just the list's reference; a handle still held by a caller can be asked how the
    // routine ended.
    std::erase_if(s.tasks, [](const std::shared_ptr<RoutineHandle>& task) { return !task->m_Running; });
}

void RoutineScheduler::EnsureHooks()
{
    SchedulerState& s = State();
    // Both hooks are added together on the first start, so one id stands for the pair.
    if (s.afterFrameHook != 0) return;
    s.afterFrameHook = FrameHooks::Add(FramePhase::AfterFrame, [] { RunPass(false); });
    s.endOfFrameHook = FrameHooks::Add(FramePhase::EndOfFrame, [] { RunPass(true); });
}

void RoutineScheduler::ResetForTests()
{
    SchedulerState& s = State();
    // Works on a copy, since destructors run by StopTask may start or stop routines and so change
    // the list.
    const std::vector<std::shared_ptr<RoutineHandle>> tasks = s.tasks;
    for (const auto& task : tasks)
        StopTask(*task);
    if (s.afterFrameHook != 0) FrameHooks::Remove(s.afterFrameHook);
    if (s.endOfFrameHook != 0) FrameHooks::Remove(s.endOfFrameHook);
    // Also sets the hook ids back to 0, so that the next start installs the hooks again.
    s = SchedulerState{};
}

} // namespace Engine
