#pragma once
// InputComp: the base of the camera's gesture components. It restricts the gestures that may start to a zone of the
// screen, and resets the component's accumulated motion whenever its active flag changes.

#include "engine/base/Rect.h"
#include "framework/core/QBObject.h"

namespace VUDaza
{

class InputComp : public QBTools::QBObject
{
public:
    // The zone in relative screen coordinates (touch positions divided by the screen size): x and y minimum, width
    // and height. The whole screen unless configured.
    const Engine::Rect& InputZone() const { return m_InputZone; }
    void ConfigureInputZone(float x, float y, float width, float height);

    // Every live touch of the input manager lies in the zone (minimum inclusive, minimum + size exclusive, on both
    // axes) and, with `atLeastOneBegan`, one of them began this frame. False without a live touch when
    // `atLeastOneBegan`; true otherwise.
    bool IsUninputInZone(bool atLeastOneBegan) const;

    // Forgets the accumulated motion. Base: nothing.
    virtual void ResetAccumulator() {}

protected:
    // Any change of this object's or an ancestor's active flag resets the accumulated motion.
    void OnSetQBActive(QBTools::QBObject& affectedObject) override;

private:
    Engine::Rect m_InputZone = Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
};

} // namespace VUDaza
