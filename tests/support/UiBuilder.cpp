/*
 * Builds small UI trees in code, each helper resting on the one below it: a button is an image
 * with one more component, and an image is a rectangle with one more. MakeRect does the placing
 * for them. The helpers return the object or component they made so that a test can go on
 * configuring it, except MakeEventSystem, which returns nothing.
 */
#include "tests/support/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"

namespace QuorvaneTest::Ui
{

Engine::Ptr<Engine::Canvas> MakeCanvas(const std::string& name, int sortingOrder)
{
    const auto object = Engine::RectNode::CreateObject(name);
    const auto canvas = object->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

void MakeEventSystem()
{
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
}

Engine::Ptr<Engine::SceneObject> MakeRect(const std::string& name, const Engine::Ptr<Engine::SceneObject>& parent,
                                          const Engine::Vector2& position, const Engine::Vector2& size,
                                          const Engine::Vector2& anchor)
{
    const auto object = Engine::RectNode::CreateObject(name, parent);
    Engine::RectNode& rect = *Engine::RectNode::Of(*object);
    // Both anchors sit on the same point, so the rectangle does not stretch with its parent and
    // the size delta is its whole size.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

Engine::Ptr<Engine::Image> MakeImage(const std::string& name, const Engine::Ptr<Engine::SceneObject>& parent,
                                     const Engine::Vector2& position, const Engine::Vector2& size)
{
    // No anchor is passed, so the default (0.5, 0.5) applies and position counts from the middle
    // of the parent.
    return MakeRect(name, parent, position, size)->AddComponent<Engine::Image>();
}

Engine::Ptr<Engine::Button> MakeButton(const std::string& name, const Engine::Ptr<Engine::SceneObject>& parent,
                                       const Engine::Vector2& position, const Engine::Vector2& size)
{
    const auto image = MakeImage(name, parent, position, size);
    // The button goes on the image's own object, not on a child, so both share one rectangle and
    // one name.
    return image->GetSceneObject()->AddComponent<Engine::Button>();
}

} // namespace QuorvaneTest::Ui
