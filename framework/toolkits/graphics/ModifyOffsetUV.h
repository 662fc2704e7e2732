#pragma once
// ModifyOffsetUV: scrolls the offset of a material texture of its object every frame, in a straight line or along a
// wave. Its per-frame hook replaces the base one, so its component container gets no frame pass.

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Material.h"
#include "framework/core/QBBehaviour.h"

#include <string>

namespace QBTools
{

class ModifyOffsetUV : public QBBehaviour
{
public:
    QB_NESTED_ENUM(EStyle, int, Linear = 0, HorizontalSnake = 1, VerticalSnake = 2)

    // Takes the renderer's own material and its main texture offset again.
    void ResetScript();
    void UpdateLinear();
    void UpdateHorizontalSnake();
    void UpdateVerticalSnake();

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTeardown() override { QBBehaviour::OnTeardown(); }

    // x: speed along the main axis; y: speed (Linear) or wave height (HorizontalSnake); z: wave frequency.
    const Engine::Vector3& OffsetModifier() const { return m_OffsetModifier; }
    void SetOffsetModifier(const Engine::Vector3& m) { m_OffsetModifier = m; }
    EStyle Style() const { return m_Style; }
    void SetStyle(EStyle style) { m_Style = style; }
    const std::string& TextureName() const { return m_TextureName; }
    void SetTextureName(std::string name) { m_TextureName = std::move(name); }
    const Engine::Vector2& CurrentOffset() const { return m_CurrentOffset; }
    bool IsPaused() const { return m_IsPaused; }
    void SetIsPaused(bool paused) { m_IsPaused = paused; }
    const Engine::Ptr<Engine::Material>& Material() const { return m_Material; }

private:
    friend void RegisterToolkitsTypes();
    Engine::Vector3 m_OffsetModifier = Engine::Vector3(0, 0, 0);
    EStyle m_Style = EStyle::Linear;
    std::string m_TextureName = "_MainTex";
    Engine::Vector2 m_CurrentOffset = Engine::Vector2(0, 0);
    Engine::Ptr<Engine::Material> m_Material;
    bool m_IsPaused = false;
};

} // namespace QBTools
