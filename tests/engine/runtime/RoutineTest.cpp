/*
 * Checks when routines run, wait, nest, stop and end, by comparing a journal of "label@frame"
 * entries with the exact expected order. The coroutines write to the journal through Note, and a
 * Sentinel among their locals adds an entry when the coroutine's frame is destroyed, so clean-up
 * is seen as well as progress. RoutineScheduler::Start runs a routine up to its first wait, and
 * RunFrames drives the rest. The returned handle tells whether a routine still runs and whether it
 * was cut short or reached its end.
 */
#include "engine/runtime/Routine.h"

#include "engine/base/Exception.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Lifetime.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{

using Engine::Ptr;
using Engine::Routine;
using Engine::RoutineHandle;
using Engine::RoutineScheduler;
using testing::ElementsAre;

// What the routines did, each entry with the frame it happened in: "label@frame".
using Journal = std::vector<std::string>;

void Note(Journal* journal, const std::string& label)
{
    journal->push_back(label + "@" + std::to_string(Engine::Time::FrameCount()));
}

// Notes its destruction: a routine's locals go when its frames are destroyed.
struct Sentinel
{
    // Not owned: the journal has to outlive every coroutine that holds a sentinel.
    Journal* journal;
    std::string label;
    ~Sentinel() { Note(journal, label); }
};

class Host : public Engine::Behaviour
{
};

class RoutineTest : public QuorvaneTest::PlayerTest
{
protected:
    // The destructor's body runs while m_Journal still exists, so a routine destroyed by this
    // reset can still write its last note.
    ~RoutineTest() override { RoutineScheduler::ResetForTests(); }

    Ptr<Host> MakeHost() { return Engine::SceneObject::Create("Host")->AddComponent<Host>(); }

    Journal m_Journal;
};

Routine EveryWait(Journal* journal)
{
    Note(journal, "start");
    co_await Engine::NextFrame{};
    Note(journal, "next frame");
    co_await Engine::WaitForEndOfFrame{};
    Note(journal, "end of frame");
    co_await Engine::WaitForSeconds(0.25f);
    Note(journal, "0.25 s");
    // Game time stands still from here on, so the next wait can only end by real time.
    Engine::Time::SetTimeScale(0);
    co_await Engine::WaitForSecondsRealtime(0.125f);
    Note(journal, "0.125 real s");
    // Zero seconds are already over, even in stopped game time, yet the routine resumes one frame
    // later and not at once.
    co_await Engine::WaitForSeconds(0);
    Note(journal, "paused 0 s");
}

TEST_F(RoutineTest, EachWaitEndsInItsFrame)
{
    const Ptr<RoutineHandle> handle = RoutineScheduler::Start(EveryWait(&m_Journal));
    EXPECT_THAT(m_Journal, ElementsAre("start@0")) << "the first step runs inside the start call";
    RunFrames(30);
    // 1/64 s frames: the game wait begun at 1/64 s ends at 17/64 s; the real-time wait needs 8 frames while the
    // game time stands still; a zero wait still waits a frame.
    EXPECT_THAT(m_Journal, ElementsAre("start@0", "next frame@1", "end of frame@1", "0.25 s@17", "0.125 real s@25",
                                       "paused 0 s@26"));
    EXPECT_FALSE(handle->IsRunning());
    // Reaching the end by itself does not count as being stopped.
    EXPECT_FALSE(handle->WasStopped());
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

// The name is taken by value so that it lives in the coroutine's frame. A reference to the
// caller's temporary would dangle after the first wait.
Routine Steps(Journal* journal, std::string name, int frames)
{
    // Built before the first wait, so it notes "gone" both after a normal end and when the routine
    // is stopped halfway; "ends" appears only in the first case.
    Sentinel sentinel{journal, name + " gone"};
    Note(journal, name + " begins");
    for (int i = 0; i < frames; ++i)
        co_await Engine::NextFrame{};
    Note(journal, name + " ends");
}

Routine Failing(Journal* journal)
{
    // Waiting first makes the exception come out of a later resume and not out of the call that
    // started the routine.
    co_await Engine::NextFrame{};
    Note(journal, "throws");
    throw Engine::InvalidOperationException("nested failure");
}

Routine Outer(Journal* journal)
{
    co_await Steps(journal, "inner", 2);
    Note(journal, "outer resumes");
    try
    {
        co_await Failing(journal);
    }
    catch (const Engine::InvalidOperationException& e)
    {
        Note(journal, std::string("caught ") + e.what());
    }
    // Outside the try block, so this second exception leaves Outer too and the line after it is
    // not reached.
    co_await Failing(journal);
    Note(journal, "never");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheAwaitingOneGoesOn)
{
    const Ptr<RoutineHandle> handle = RoutineScheduler::Start(Outer(&m_Journal));
    RunFrames(5);
    // Nesting costs no frame of its own: inner ends in frame 2 and Outer goes on in the same
    // frame. Failing then starts in 2 and throws in 3, is awaited again in 3 and throws in 4.
    EXPECT_THAT(m_Journal, ElementsAre("inner begins@0", "inner ends@2", "inner gone@2", "outer resumes@2", "throws@3",
                                       "caught nested failure@3", "throws@4"));
    // The exception that leaves the outermost routine is logged and ends it.
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_TRUE(handle->WasStopped());
    EXPECT_TRUE(m_Log.Contains("nested failure"));
}

// Both handles come as pointers because Start runs the first step before it returns: the routine's
// own handle is still null then, and is read only after the first wait.
Routine Stopper(Journal* journal, Ptr<RoutineHandle>* victim, Ptr<RoutineHandle>* self)
{
    co_await Engine::NextFrame{};
    Note(journal, "stopper stops");
    RoutineScheduler::Stop(*victim);
    RoutineScheduler::Stop(*self);
    // Created after the routine has stopped itself, to show that the running step goes on to its
    // next wait and that locals made that late are destroyed too.
    Sentinel sentinel{journal, "stopper gone"};
    Note(journal, "stopper finishes its step");
    co_await Engine::NextFrame{};
    Note(journal, "never");
}

TEST_F(RoutineTest, StopsFromOutsideFromAnotherRoutineAndFromItself)
{
    const Ptr<RoutineHandle> outside = RoutineScheduler::Start(Steps(&m_Journal, "outside", 10));
    // Stopping a waiting routine from outside destroys its frames within this call, hence "gone"
    // in frame 0.
    RoutineScheduler::Stop(outside);
    EXPECT_THAT(m_Journal, ElementsAre("outside begins@0", "outside gone@0")) << "stopped at once";
    EXPECT_TRUE(outside->WasStopped());

    m_Journal.clear();
    Ptr<RoutineHandle> victim = RoutineScheduler::Start(Steps(&m_Journal, "victim", 10));
    Ptr<RoutineHandle> stopper;
    stopper = RoutineScheduler::Start(Stopper(&m_Journal, &victim, &stopper));
    RunFrames(3);
    // The stopper's own frames go only once its step is over.
    EXPECT_THAT(m_Journal, ElementsAre("victim begins@0", "stopper stops@1", "victim gone@1",
                                       "stopper finishes its step@1", "stopper gone@1"));
    EXPECT_FALSE(victim->IsRunning());
    EXPECT_FALSE(stopper->IsRunning());
    // Stopping a routine a second time is allowed and changes nothing.
    RoutineScheduler::Stop(victim);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineOnABehaviourEndsWithIt)
{
    const Ptr<Host> disabled = MakeHost();
    const Ptr<Host> destroyed = MakeHost();
    const Ptr<Host> inactive = MakeHost();
    const Ptr<Host> kept = MakeHost();
    const Ptr<RoutineHandle> a = RoutineScheduler::Start(*disabled, Steps(&m_Journal, "disabled", 10));
    const Ptr<RoutineHandle> b = RoutineScheduler::Start(*destroyed, Steps(&m_Journal, "destroyed", 10));
    const Ptr<RoutineHandle> c = RoutineScheduler::Start(*inactive, Steps(&m_Journal, "inactive", 10));
    const Ptr<RoutineHandle> d = RoutineScheduler::Start(*kept, Steps(&m_Journal, "kept", 3));
    // Drops the "begins" entries, so what follows lists only the ends.
    m_Journal.clear();

    disabled->SetEnabled(false);
    Engine::Destroy(destroyed);
    inactive->GetSceneObject()->SetActive(false);
    RunFrames(1);
    // The entries carry frame 1 and not 0: unlike Stop, these changes take effect on the routines
    // when the next frame runs. They go in the order in which they were started.
    EXPECT_THAT(m_Journal, ElementsAre("disabled gone@1", "destroyed gone@1", "inactive gone@1"));
    disabled->SetEnabled(true);
    RunFrames(3);
    // Enabling the behaviour again does not bring its old routine back.
    EXPECT_FALSE(a->IsRunning());
    EXPECT_TRUE(c->WasStopped());
    // This one needed three frames and reached its end by itself in frame 3, so it does not count
    // as stopped.
    EXPECT_FALSE(d->WasStopped());
    EXPECT_EQ(m_Journal.back(), "kept gone@3");

    // A behaviour that cannot run refuses new routines.
    disabled->SetEnabled(false);
    const size_t notes = m_Journal.size();
    // Calling Steps only creates the coroutine. Not even "begins" is noted, so its body does not
    // start before the scheduler accepts it, and the handle returned is null.
    EXPECT_FALSE(RoutineScheduler::Start(*disabled, Steps(&m_Journal, "refused", 1)));
    EXPECT_EQ(m_Journal.size(), notes) << "a refused routine never runs";
    EXPECT_TRUE(m_Log.Contains("Routine couldn't be started because the behaviour 'Host'"));
}

// Starts a routine from inside a pass: its first step runs at once, its next one in the next frame.
class Starter : public Engine::Behaviour
{
public:
    Journal* journal = nullptr;
    void OnFrame() override
    {
        // The test for one exact frame starts the routine once; a plain start here would add
        // another in every frame.
        if (Engine::Time::FrameCount() == 2) RoutineScheduler::Start(*this, Steps(journal, "started in OnFrame", 1));
    }
};

TEST_F(RoutineTest, ARoutineStartedDuringAFrameWaitsForTheNextOne)
{
    const Ptr<Starter> starter = Engine::SceneObject::Create("Starter")->AddComponent<Starter>();
    // AddComponent takes no arguments, so the pointer is set afterwards, in time for its first use
    // in frame 2.
    starter->journal = &m_Journal;
    RunFrames(4);
    EXPECT_THAT(m_Journal,
                ElementsAre("started in OnFrame begins@2", "started in OnFrame ends@3", "started in OnFrame gone@3"));
}

} // namespace
