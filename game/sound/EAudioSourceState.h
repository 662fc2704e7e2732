#pragma once
// EAudioSourceState: where a play of the mixer-based audio engine stands (AudioSourceAndProperties).

#include "engine/base/Enum.h"

namespace VUDaza
{

// NotStarted: handed out, not played; Waiting: in the wait before or after the clip; Playing: the clip sounds;
// Paused: held by the map's pause; Ended: over, its end callback ran.
QB_ENUM(EAudioSourceState, int, NotStarted = 0, Waiting = 1, Playing = 2, Paused = 3, Ended = 4)

} // namespace VUDaza
