/*
 * Polls the bound keys, axes and gestures each frame and reports them through the OnKey, OnAxis
 * and OnTouch hooks. A key binding is one integer, read as a key code or as a gesture number
 * depending on the branch that m_Controller selects. An axis binding carries its own state: each
 * walk compares the fresh reading with the stored one, then overwrites it. The gesture component
 * is attached to the Uninput singleton, so it has to be removed there as well as released here.
 */
#include "framework/input/HumanController.h"

#include "engine/base/Mathf.h"
#include "engine/input/Input.h"
#include "framework/input/ContinuousGesture.h"
#include "framework/input/ControllerManager.h"
#include "framework/input/Uninput.h"

#include <cmath>

namespace QBTools
{

namespace
{

// Indices of an axis binding's list.
constexpr int c_AxisName = 0;
constexpr int c_AxisThreshold = 1;
constexpr int c_AxisPrevious = 2;

// The axis is beyond the threshold on the threshold's side.
bool AxisPressed(float value, float threshold)
{
    // The comparison is strict and sided: with threshold -0.5, a value of -0.7 is pressed, while
    // -0.5 and 0.7 are not.
    return std::fabs(value) > std::fabs(threshold) && Engine::Mathf::Sign(value) == Engine::Mathf::Sign(threshold);
}

// Accepts the three number types a binding may hold; on any other type `out` keeps its value,
// which is why callers initialise it.
bool ToFloat(const Engine::Value& value, float& out)
{
    if (value.Is<int>())
        out = static_cast<float>(value.As<int>());
    else if (value.Is<float>())
        out = value.As<float>();
    else if (value.Is<double>())
        out = static_cast<float>(value.As<double>());
    else
        return false;
    return true;
}

} // namespace

HumanController::HumanController() : m_ControllerManager(ControllerManager::Instance()) {}

HumanController::HumanController(ETouchStyle style) : HumanController()
{
    SetTouchStyle(style);
}

void HumanController::Initialize()
{
    Controller::Initialize();
}

void HumanController::Shutdown()
{
    DetachGesture();
    Controller::Shutdown();
}

void HumanController::DetachGesture()
{
    // Nothing attached is a normal case, since SetTouchStyle and Shutdown both call this without
    // checking.
    if (!m_ContinuousGesture) return;
    if (const Engine::Ptr<QBObject> parent = m_ContinuousGesture->QBParent())
        parent->RemoveQBComponent(&m_ContinuousGesture);
    m_ContinuousGesture.Reset();
}

void HumanController::SetTouchStyle(ETouchStyle style)
{
    // Detaching first keeps a repeated call with the same style from leaving two gesture
    // components on the input manager.
    DetachGesture();
    m_TouchStyle = style;
    if (style == ETouchStyle::ContinuousGesture)
        if (const Engine::Ptr<Uninput> input = Uninput::Instance())
            m_ContinuousGesture = input->AddQBComponent<QBTools::ContinuousGesture>();
}

void HumanController::RegisterKey(const Engine::Value& action, int keyOrGesture)
{
    m_Keys.Add(action, Engine::Value(static_cast<int32_t>(keyOrGesture)));
}

void HumanController::UnRegisterKey(const Engine::Value& action)
{
    m_Keys.Remove(action);
}

void HumanController::RegisterAxis(const Engine::Value& action, const Engine::ArrayList& axisData, float threshold)
{
    // Checked before the axis data, so an action already bound throws even when the new data is
    // malformed.
    if (m_Axis.ContainsKey(action))
        throw Engine::ArgumentException("HumanController.RegisterAxis() - the action is already bound: " +
                                        action.ToString());
    float sign = 0;
    // The order matters: the null and count tests guard the indexing, and the last test also fills
    // `sign`.
    if (axisData.IsNull() || axisData.Count() < 2 || !axisData[0].Is<std::string>() || !ToFloat(axisData[1], sign))
    {
        QBLog::LogRed("Error", "HumanController.RegisterAxis() failed - '" + action.ToString() +
                                   "' needs [axis name, axis sign], not " +
                                   (axisData.IsNull() ? std::string("null") : Engine::Value(axisData).ToString()));
        return;
    }
    // Threshold 0.3 with sign -1 is stored as -0.3. The previous value starts at 0, which is never
    // beyond a threshold, so an axis already pushed when it is bound reports a transit on its
    // first poll.
    m_Axis.Add(action, Engine::Value(Engine::ArrayList{axisData[0], Engine::Value(std::fabs(threshold) * sign),
                                                       Engine::Value(0.0f)}));
}

void HumanController::UnRegisterAxis(const Engine::Value& action)
{
    m_Axis.Remove(action);
}

void HumanController::FrameUpdate()
{
    Controller::FrameUpdate();
    switch (m_Controller)
    {
    case EController::Keyboard:
    case EController::GamePad:
    case EController::ArcadeStick:
        AxisEvents();
        KeyEvents();
        break;
    case EController::TouchScreen:
        if (m_TouchStyle == ETouchStyle::ContinuousGesture)
            GestureEvents();
        else
            CustomEvents();
        break;
    default:
        break;
    }
}

void HumanController::AxisEvents()
{
    for (const auto& [action, binding] : m_Axis)
    {
        const Engine::ArrayList& axis = binding.As<Engine::ArrayList>();
        float threshold = 0;
        float previous = 0;
        ToFloat(axis[c_AxisThreshold], threshold);
        ToFloat(axis[c_AxisPrevious], previous);
        const float value = Engine::Input::GetAxis(axis[c_AxisName].As<std::string>());
        const bool pressed = AxisPressed(value, threshold);
        // Both readings are tested against the same threshold: at 0.5, the readings 0.2, 0.8 and
        // 0.9 give a transit at 0.8 and none at 0.9.
        OnAxis(action, pressed, pressed != AxisPressed(previous, threshold));
        // Written after the hook, so OnAxis still finds last frame's reading in Axis(). Only the
        // binding's list changes; adding or removing entries of m_Axis here would break the walk.
        axis.Set(c_AxisPrevious, Engine::Value(value));
    }
}

void HumanController::KeyEvents()
{
    for (const auto& [action, binding] : m_Keys)
    {
        const auto key = static_cast<Engine::KeyCode>(binding.As<int>());
        // The transit flag covers both edges, and `pressed` tells the subclass which one it was.
        OnKey(action, Engine::Input::GetKey(key), Engine::Input::GetKeyDown(key) || Engine::Input::GetKeyUp(key));
    }
}

void HumanController::GestureEvents()
{
    // No component is attached when the input manager was absent as the style was set; the frame
    // then gives no events.
    if (!m_ContinuousGesture) return;
    const int gesture = static_cast<int>(m_ContinuousGesture->Gesture());
    // The walk goes on after a match, so several actions bound to one gesture number are all
    // reported.
    for (const auto& [action, binding] : m_Keys)
        if (binding.As<int>() == gesture) OnTouch(action);
}

void HumanController::CustomEvents()
{
    for (const auto& [action, binding] : m_Keys)
        if (CheckCustomKey(binding)) OnTouch(action);
}

} // namespace QBTools
