#include "framework/toolkits/graphics/TextureBlender.h"

#include "engine/io/FileSystem.h"
#include "framework/core/QBLog.h"

namespace QBTools
{

Engine::Color TextureBlender::ProcessColor(const Engine::Color& input, const Engine::Color& src,
                                           const Engine::Color& dest, EBlendFactor blend) const
{
    return Tex::ProcessColor(input, src, dest, blend);
}

std::vector<Engine::Color> TextureBlender::GetPixels(const Texture& texture, int width, int height) const
{
    // This blender's padding is Tex's transparent white.
    return Tex::GetPixels(texture, width, height);
}

TextureBlender::Texture TextureBlender::BlendTextures(const Texture& t1, const Texture& t2)
{
    if (!t1 || !t2)
    {
        QBLog::LogRed("Error", std::string("TextureBlender.BlendTextures - ") + (t1 ? "the second" : "the first") +
                                   " texture is missing");
        return nullptr;
    }
    // The same blend as Tex's, with this blender's factors (its padding is Tex's).
    return Tex::BlendTextures(t1, t2, m_SrcFactor, m_DstFactor);
}

bool TextureBlender::BlendAndSaveTextures(const Texture& t1, const Texture& t2, std::string_view path,
                                          std::string_view fileName)
{
    m_OutputTexture = BlendTextures(t1, t2);
    return SaveFile(path, fileName);
}

bool TextureBlender::SaveFile(std::string_view path, std::string_view fileName)
{
    if (!m_OutputTexture)
    {
        QBLog::LogRed("Error", "TextureBlender.SaveFile - OutputTexture is still null");
        return false;
    }
    const Engine::ByteArray png = m_OutputTexture->EncodeToPNG();
    std::string folder(path);
    const std::string file = (!folder.empty() && folder.back() == '/' ? folder : folder + "/") + std::string(fileName);
    std::string error;
    if (!Engine::FileSystem::CreateDirectories(folder.empty() ? "." : folder, &error) ||
        !Engine::FileSystem::WriteFileAtomic(
            file, std::string_view(reinterpret_cast<const char*>(png.Data()), png.Length()), &error))
    {
        QBLog::LogRed("Error", "TextureBlender.SaveFile - cannot write '" + file + "': " + error);
        return false;
    }
    return true;
}

} // namespace QBTools
