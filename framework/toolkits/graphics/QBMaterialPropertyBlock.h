#pragma once
// QBMaterialPropertyBlock: sets colour, float and int properties of its object's renderer through one property block
// (which carries every value set so far), and the render queues of its materials. It disables itself once created.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "framework/core/QBBehaviour.h"

#include <optional>
#include <string>
#include <string_view>

namespace QBTools
{

class QBMaterialPropertyBlock : public QBBehaviour
{
public:
    QB_NESTED_ENUM(EColorProperty, int, Color = 0, EmissionColor = 1, BaseColor = 2, Other = 3)

    const Engine::Ptr<Engine::Renderer>& ContainerRenderer() const { return m_ContainerRenderer; }
    // The block; none when the object has no renderer.
    const std::optional<Engine::MaterialPropertyBlock>& PropertyBlock() const { return m_PropertyBlock; }

    void OnCreate() override;
    // "_Color", "_EmissionColor", "_BaseColor", or m_OtherColorProperty with a leading "_".
    void ComputeColorPropertyName();
    void ApplyColorAtAwake();
    void SetColor(const Engine::Color& color);
    void SetProperty(const Engine::Color& color, std::string_view propertyName = "_Color");
    void SetProperty(float value, std::string_view propertyName);
    void SetProperty(int value, std::string_view propertyName);
    void SetRenderQueue(int renderQueue, bool sharedMaterials = false);

    EColorProperty ColorProperty() const { return m_ColorProperty; }
    void SetColorProperty(EColorProperty p) { m_ColorProperty = p; }
    const std::string& OtherColorProperty() const { return m_OtherColorProperty; }
    void SetOtherColorProperty(std::string name) { m_OtherColorProperty = std::move(name); }
    const std::string& ColorPropertyName() const { return m_ColorPropertyName; }
    bool ApplyColorAtAwakeFlag() const { return m_ApplyColorAtAwake; }
    void SetApplyColorAtAwake(bool b) { m_ApplyColorAtAwake = b; }
    const Engine::Color& ColorToApplyAtAwake() const { return m_ColorToApplyAtAwake; }
    void SetColorToApplyAtAwake(const Engine::Color& c) { m_ColorToApplyAtAwake = c; }

private:
    friend void RegisterToolkitsTypes();
    template <class T>
    void Store(const T& value, std::string_view name);

    Engine::Ptr<Engine::Renderer> m_ContainerRenderer;
    std::optional<Engine::MaterialPropertyBlock> m_PropertyBlock;
    EColorProperty m_ColorProperty = EColorProperty::Color;
    std::string m_OtherColorProperty;
    std::string m_ColorPropertyName;
    bool m_ApplyColorAtAwake = false;
    Engine::Color m_ColorToApplyAtAwake = Engine::Color::White();
};

} // namespace QBTools
