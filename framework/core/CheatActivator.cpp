#include "framework/core/CheatActivator.h"

namespace QBTools
{

namespace
{

// The framework's access sequence until the game installs its own.
const std::vector<int>& DefaultSequence()
{
    static const std::vector<int> sequence = {0, 1, 2, 3, 2, 1, 2, 3, 2, 1};
    return sequence;
}

std::vector<int>& Sequence()
{
    static std::vector<int> sequence = DefaultSequence();
    return sequence;
}

} // namespace

Engine::Event<>& CheatActivator::OnCheatActivated()
{
    static Engine::Event<> event;
    return event;
}

Engine::Event<>& CheatActivator::OnCheatDeactivated()
{
    static Engine::Event<> event;
    return event;
}

Engine::Ptr<QBObject> CheatActivator::CreateInstance()
{
    return SingletonConstructor::StandardCreateInstance<CheatActivator>("CheatActivator",
                                                                        &CheatActivator::CreateInstance);
}

void CheatActivator::ConfigureSequence(const std::vector<int>& sequence)
{
    Sequence() = sequence;
}

const std::vector<int>& CheatActivator::CheatSequence()
{
    return Sequence();
}

void CheatActivator::Activate()
{
    const Engine::Ptr<CheatActivator> singleton = Singleton<CheatActivator>::Instance();
    if (!singleton) return;
    singleton->m_CheatEnabled = 1;
    singleton->m_HasCheated = true;
    OnCheatActivated().Invoke();
}

void CheatActivator::Deactivate()
{
    const Engine::Ptr<CheatActivator> singleton = Singleton<CheatActivator>::Instance();
    if (!singleton) return;
    singleton->m_CheatEnabled = 0;
    singleton->m_CheatSequenceIdx = 0;
    OnCheatDeactivated().Invoke();
}

bool CheatActivator::CheatEnabled()
{
    const Engine::Ptr<CheatActivator> singleton = Singleton<CheatActivator>::Instance();
    return singleton && singleton->m_CheatEnabled != 0;
}

bool CheatActivator::HasCheated()
{
    const Engine::Ptr<CheatActivator> singleton = Singleton<CheatActivator>::Instance();
    return singleton && singleton->m_HasCheated;
}

// Compares by this object, so Shutdown removes exactly the entry Initialize added; the weak link makes an entry
// left by a matcher that was dropped without Shutdown harmless.
Uninput::TouchCountChanger CheatActivator::Listener()
{
    const Engine::WeakPtr<CheatActivator> self = Engine::Ptr<CheatActivator>::FromThis(this);
    return Uninput::TouchCountChanger(this,
                                      [self](int from, int to)
                                      {
                                          if (const Engine::Ptr<CheatActivator> matcher = self.Lock())
                                              matcher->OnTouchCountChanged(from, to);
                                      });
}

void CheatActivator::Initialize()
{
    QBManager<CheatActivator>::Initialize();
    Uninput::OnTouchCountChanged().Add(Listener());
    if (m_CheatEnabled != 0) m_CheatSequenceIdx = -1;
}

void CheatActivator::Shutdown()
{
    Uninput::OnTouchCountChanged().Remove(Listener());
    QBManager<CheatActivator>::Shutdown();
}

void CheatActivator::OnTouchCountChanged(int from, int to)
{
    if (!QBActiveInHierarchy() || m_CheatSequenceIdx < 0) return;
    const std::vector<int>& sequence = Sequence();
    // Fewer than two counts: no change to match.
    if (sequence.size() < 2) return;
    const size_t i = static_cast<size_t>(m_CheatSequenceIdx);
    // A shorter sequence installed during a match left the position past its last change: start again.
    if (i + 1 >= sequence.size())
    {
        m_CheatSequenceIdx = 0;
        return;
    }
    if (from != sequence[i] || to != sequence[i + 1])
    {
        // The change that broke the match is not tried as a first change.
        m_CheatSequenceIdx = 0;
        return;
    }
    if (i + 2 < sequence.size())
    {
        m_CheatSequenceIdx = static_cast<int>(i + 1);
        return;
    }
    m_CheatSequenceIdx = -1;
    Activate();
}

void CheatActivator::ResetForTests()
{
    Sequence() = DefaultSequence();
    OnCheatActivated().Clear();
    OnCheatDeactivated().Clear();
}

} // namespace QBTools
