/*
 * Copies one channel out of the interleaved capture into a new vector.
 */
#include "engine/audio/CaptureAudioSink.h"

#include <algorithm>

namespace Engine
{

std::vector<float> CaptureAudioSink::Channel(int channel, size_t first, size_t count) const
{
    std::vector<float> out;
    if (channel < 0 || channel > 1 || first >= FrameCount()) return out;
    // Limits the count before adding, since first plus the default count would wrap around.
    const size_t last = first + std::min(count, FrameCount() - first);
    out.reserve(last - first);
    for (size_t frame = first; frame < last; ++frame)
        out.push_back(m_Samples[frame * 2 + static_cast<size_t>(channel)]);
    return out;
}

} // namespace Engine
