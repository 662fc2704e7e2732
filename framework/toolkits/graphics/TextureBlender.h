#pragma once
// TextureBlender: the blend of two textures as an object whose factors are settings; it keeps its last result and can
// save it as a PNG file.

#include "engine/base/Color.h"
#include "engine/resources/Texture2D.h"
#include "framework/core/QBObject.h"
#include "framework/toolkits/graphics/Tex.h"

#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class TextureBlender : public QBObject
{
public:
    // Declared alike in Tex.
    using EBlendFactor = Tex::EBlendFactor;
    using Texture = Engine::Ptr<Engine::Texture2D>;

    EBlendFactor SrcFactor() const { return m_SrcFactor; }
    void SetSrcFactor(EBlendFactor factor) { m_SrcFactor = factor; }
    EBlendFactor DstFactor() const { return m_DstFactor; }
    void SetDstFactor(EBlendFactor factor) { m_DstFactor = factor; }
    const Texture& OutputTexture() const { return m_OutputTexture; }

    // As Tex::BlendTextures with this blender's factors and padding; both textures are needed (a missing one logs
    // and gives none).
    Texture BlendTextures(const Texture& t1, const Texture& t2);
    // The blend kept as the result, then SaveFile.
    bool BlendAndSaveTextures(const Texture& t1, const Texture& t2, std::string_view path, std::string_view fileName);
    // Writes the result as a PNG at path/fileName, making the folder; false with an error line when there is no
    // result or the file cannot be written (an old file is then left whole).
    bool SaveFile(std::string_view path, std::string_view fileName);
    std::vector<Engine::Color> GetPixels(const Texture& texture, int width, int height) const;
    Engine::Color ProcessColor(const Engine::Color& input, const Engine::Color& src, const Engine::Color& dest,
                               EBlendFactor blend) const;

private:
    EBlendFactor m_SrcFactor = EBlendFactor::SrcAlpha;
    EBlendFactor m_DstFactor = EBlendFactor::InvSrcAlpha;
    // The constants of the blend, as Tex has them (s_Zero, s_One, s_Padding).
    static constexpr Engine::Color m_Zero = Tex::s_Zero;
    static constexpr Engine::Color m_One = Tex::s_One;
    static constexpr Engine::Color m_Padding = Tex::s_Padding;
    Texture m_OutputTexture;
};

} // namespace QBTools
