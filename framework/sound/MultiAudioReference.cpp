/*
 * Draws from a set of references by keeping a buffer of the indices still open. OnNewAudioElement
 * takes one index out of the buffer and makes its reference current; the clip, path and volume
 * calls then answer for that reference. The draw therefore has to come before the clip is loaded
 * for a new element.
 */
#include "framework/sound/MultiAudioReference.h"

#include "engine/runtime/Random.h"
#include "framework/core/QBLog.h"

namespace QBTools::Sound
{

MultiAudioReference::MultiAudioReference(const ClipPaths& clipPaths, float volume, bool recorded)
    : AudioReference(std::string(), volume, recorded)
{
    if (clipPaths.empty()) QBLog::LogRed("Error", "clipPaths argument must have 1 element at least");
    m_ClipReferences.reserve(clipPaths.size());
    for (const std::string& path : clipPaths)
        m_ClipReferences.push_back(Engine::Ptr<AudioReference>(Engine::New<AudioReference>(path, volume, recorded)));
    m_IndexBuffer.reserve(clipPaths.size());
    // Needs the finished reference list, because the buffer is filled from Count().
    FillBuffer();
}

void MultiAudioReference::OnNewAudioElement()
{
    NextAudioReference();
}

Engine::Ptr<Engine::AudioClip> MultiAudioReference::LoadClip()
{
    Engine::Ptr<Engine::AudioClip> first;
    Engine::Ptr<Engine::AudioClip> current;
    // The loop does not stop at the current reference, so later draws find their clips cached. If
    // the current clip fails to load the result is null; the first clip stands in only while
    // nothing has been drawn.
    for (const Engine::Ptr<AudioReference>& reference : m_ClipReferences)
    {
        Engine::Ptr<Engine::AudioClip> clip = reference->LoadClip();
        if (reference == m_ClipReferences.front()) first = clip;
        if (reference == m_CurrentReference) current = std::move(clip);
    }
    return m_CurrentReference ? current : first;
}

std::string MultiAudioReference::ClipPath() const
{
    if (!m_CurrentReference)
    {
        QBLog::LogRed("Error", "Current reference is null");
        return std::string();
    }
    return m_CurrentReference->ClipPath();
}

float MultiAudioReference::Volume() const
{
    if (!m_CurrentReference)
    {
        QBLog::LogRed("Error", "Current reference is null");
        return 1.0f;
    }
    return m_CurrentReference->Volume();
}

void MultiAudioReference::SetVolume(float volume)
{
    if (!m_CurrentReference)
    {
        QBLog::LogRed("Error", "Current reference is null");
        return;
    }
    m_CurrentReference->SetVolume(volume);
}

void MultiAudioReference::SetVolume(int index, float volume)
{
    // Checked before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= Count())
    {
        QBLog::LogRed("Error", "Argument index is out of range " + std::to_string(index) +
                                   " m_ClipReferences.Count == " + std::to_string(Count()));
        return;
    }
    m_ClipReferences[static_cast<size_t>(index)]->SetVolume(volume);
}

void MultiAudioReference::FillBuffer()
{
    m_IndexBuffer.clear();
    for (int i = 0; i < Count(); ++i)
        m_IndexBuffer.push_back(i);
}

int MultiAudioReference::GetNextIndex()
{
    if (m_IndexBuffer.empty()) return -1;
    if (m_IndexBuffer.size() == 1)
    {
        // Taking the last open index refills the buffer at once. With three clips and {2} left, 2
        // is returned, the buffer becomes {0, 1, 2} and then {0, 1}. With one clip the index stays
        // in, or the buffer would be empty.
        const int last = m_IndexBuffer.front();
        FillBuffer();
        // The next cycle never opens with the clip that closed this one.
        if (m_IndexBuffer.size() > 1) std::erase(m_IndexBuffer, last);
        return last;
    }
    // The upper bound is exclusive, so the position is a valid slot of the buffer.
    const auto position = static_cast<size_t>(Engine::Random::Range(0, BufferSize()));
    const int index = m_IndexBuffer[position];
    m_IndexBuffer.erase(m_IndexBuffer.begin() + static_cast<std::ptrdiff_t>(position));
    return index;
}

Engine::Ptr<AudioReference> MultiAudioReference::NextAudioReference()
{
    const int index = GetNextIndex();
    m_CurrentReference = index >= 0 ? m_ClipReferences[static_cast<size_t>(index)] : nullptr;
    return m_CurrentReference;
}

bool MultiAudioReference::IsFirst() const
{
    if (!m_CurrentReference) return true;
    return Count() <= 1 || BufferSize() + 1 == Count();
}

bool MultiAudioReference::IsLast() const
{
    return BufferSize() == Count();
}

bool MultiAudioReference::IsSecondToLast() const
{
    return BufferSize() == 1;
}

} // namespace QBTools::Sound
