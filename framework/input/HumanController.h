#pragma once
// HumanController: the base of controllers driven by a person. Bindings map actions to key codes or gesture numbers
// (RegisterKey) and to game-pad axes (RegisterAxis); each frame step polls them by the controller kind and hands them
// to the subclass: keyboards, game pads and arcade sticks give axis events then key events, the touch screen gives
// gesture events (an attached ContinuousGesture, touch style ContinuousGesture) or custom events (CheckCustomKey,
// touch style Custom). Actions are visited in the order they were registered.
//
// NOTE: the frame step walks the binding tables; a subclass that registers or unregisters a binding from OnKey,
// OnAxis or OnTouch makes the walk throw InvalidOperationException. Change bindings outside those hooks.

#include "engine/base/ArrayList.h"
#include "engine/base/Hashtable.h"
#include "framework/input/Controller.h"
#include "framework/input/EController.h"
#include "framework/input/ETouchStyle.h"

namespace QBTools
{

class ContinuousGesture;
class ControllerManager;

class HumanController : public Controller
{
public:
    using KeyEvent = Engine::Delegate<void(bool pressed, bool transit)>;

    // No bindings, touch style Custom; takes the controller manager singleton (made on first request).
    HumanController();
    // The same, then SetTouchStyle(style).
    explicit HumanController(ETouchStyle style);

    void Initialize() override;
    // Removes the attached gesture component, then the base.
    void Shutdown() override;
    // The base, then the events of the controller kind.
    void FrameUpdate() override;

    // Removes a gesture component attached earlier from the input manager, stores the style, and for
    // ContinuousGesture attaches a new (initialised) ContinuousGesture to the input manager.
    void SetTouchStyle(ETouchStyle style);
    ETouchStyle TouchStyle() const { return m_TouchStyle; }
    // The kind of controller whose events the frame step polls (Keyboard by default).
    EController Ctrl() const { return m_Controller; }
    void SetCtrl(EController controller) { m_Controller = controller; }
    // The attached gesture component; none unless the touch style is ContinuousGesture.
    const Engine::Ptr<QBTools::ContinuousGesture>& GetContinuousGesture() const { return m_ContinuousGesture; }
    // The controller manager taken at construction.
    Engine::Ptr<ControllerManager> GetControllerManager() const { return m_ControllerManager.Lock(); }

    // Binds an action to a key code (keyboards, game pads, arcade sticks) or an EContinuousGesture number (touch
    // screen). An action already bound throws Engine::ArgumentException and keeps its binding.
    void RegisterKey(const Engine::Value& action, int keyOrGesture);
    void UnRegisterKey(const Engine::Value& action);
    // Binds an action to an axis: `axisData` is [axis name, axis sign] (as the save file stores it); the action is
    // pressed while the axis goes beyond |threshold| on the side of the sign. An action already bound throws
    // Engine::ArgumentException and keeps its binding; malformed axis data logs an "Error" line and binds nothing.
    void RegisterAxis(const Engine::Value& action, const Engine::ArrayList& axisData, float threshold);
    void UnRegisterAxis(const Engine::Value& action);

    // Action -> key code or gesture number; action -> [axis name, signed threshold, previous value].
    const Engine::Hashtable& Keys() const { return m_Keys; }
    const Engine::Hashtable& Axis() const { return m_Axis; }

protected:
    // Registers the controller's bindings.
    virtual void RegisterInputs() = 0;
    // Every frame for every key binding: the key is held; it went down or up this frame.
    virtual void OnKey(const Engine::Value& action, bool pressed, bool transit) = 0;
    // A touch-screen binding matched this frame.
    virtual void OnTouch(const Engine::Value& action) = 0;
    // Every frame for every axis binding: the axis is beyond its threshold; that changed since the last frame.
    virtual void OnAxis(const Engine::Value& action, bool pressed, bool transit) = 0;
    // Touch style Custom: whether the binding's value (a key code or gesture number) fired this frame. Base: false.
    virtual bool CheckCustomKey(const Engine::Value& key)
    {
        (void)key;
        return false;
    }

    Engine::WeakPtr<ControllerManager> m_ControllerManager;
    EController m_Controller = EController::Keyboard;
    Engine::Hashtable m_Keys;
    Engine::Hashtable m_Axis;
    ETouchStyle m_TouchStyle = ETouchStyle::Custom;
    Engine::Ptr<QBTools::ContinuousGesture> m_ContinuousGesture;

private:
    void AxisEvents();
    void KeyEvents();
    void GestureEvents();
    void CustomEvents();
    void DetachGesture();
};

} // namespace QBTools
