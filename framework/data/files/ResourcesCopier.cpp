/*
 * Copies text resources to files, driven by a descriptor that is itself a resource. The descriptor
 * is split into names, and each name goes through CopyFile, which loads the resource without its
 * extension and saves its bytes under the full name. Both base directories are static state shared
 * by all callers, so set them before the first copy.
 */
#include "framework/data/files/ResourcesCopier.h"

#include "engine/base/Array.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "framework/data/files/IO.h"
#include "framework/util/EngineExtensions.h"

#include <algorithm>

namespace QBTools
{

namespace
{
std::string& ResourcesBase()
{
    static std::string s_ResourcesBaseDirectory;
    return s_ResourcesBaseDirectory;
}

std::string& OutputBase()
{
    static std::string s_OutputBaseDirectory;
    return s_OutputBaseDirectory;
}

// Reports an invalid asset under reportName but still returns the pointer, so callers must test it
// for null.
Engine::Ptr<Engine::TextAsset> LoadText(const std::string& path, const std::string& reportName)
{
    auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    EngineExtensions::IsValid(asset, reportName);
    return asset;
}
} // namespace

bool ResourcesCopier::CopyFiles(std::string_view descPath, bool overwrite)
{
    const auto files = LoadDescriptor(descPath);
    if (!files) return false;
    CopyFiles(*files, overwrite);
    // The descriptor goes last and through the same path, so the overwrite rule applies to it too.
    // The true below says that the descriptor was loaded, not that each file was written.
    CopyFile(descPath, overwrite);
    return true;
}

void ResourcesCopier::CopyFiles(const std::vector<std::string>& sourceFiles, bool overwrite)
{
    for (const std::string& file : sourceFiles)
        CopyFile(file, overwrite);
}

std::optional<std::vector<std::string>> ResourcesCopier::LoadDescriptor(std::string_view descPath)
{
    const std::string name = ResourcesBase() + std::string(descPath);
    const auto asset = LoadText(RemoveExtension(name), "ResourcesCopier.LoadDescriptor() - " + name);
    if (!asset) return std::nullopt;
    std::vector<std::string> lines;
    const std::string& text = asset->Text();
    size_t start = 0;
    for (size_t feed = text.find('\n'); feed != std::string::npos; feed = text.find('\n', start))
    {
        lines.push_back(Engine::Text::Trim(std::string_view(text).substr(start, feed - start)));
        start = feed + 1;
    }
    // The text after the last line feed is added even when empty: "a.txt\nb.txt\n" gives three
    // entries, the third empty.
    lines.push_back(Engine::Text::Trim(std::string_view(text).substr(start)));
    return lines;
}

void ResourcesCopier::CopyFile(std::string_view sourceFile, bool overwrite)
{
    const std::string resourcePath = ResourcesBase() + RemoveExtension(sourceFile);
    const auto asset = LoadText(resourcePath, resourcePath);
    if (!asset) return;
    const std::string outputPath = OutputBase() + std::string(sourceFile);
    // This test follows the load, so a missing resource is reported even when its output file
    // already exists.
    if (!overwrite && IO::FileExists(outputPath)) return;
    // sourceFile may name sub-folders, while SaveFile below is given only the base folder to
    // create; this call makes the folders in between.
    IO::CreateDirectory(outputPath);
    const std::string& bytes = asset->Bytes();
    IO::SaveFile(OutputBase(), sourceFile, Engine::ByteArray(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

std::string ResourcesCopier::RemoveExtension(std::string_view str)
{
    const size_t dot = str.rfind('.');
    const size_t slash = str.rfind('/');
    // "dir/file.txt" has its dot at 8 and slash at 3, giving "dir/file"; "a.b/c" has its dot
    // before the slash and stays whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(str);
    return std::string(str.substr(0, dot));
}

void ResourcesCopier::EnsureBaseDirectory(std::string& str)
{
    // Replacing comes first so that a trailing backslash already counts as the final '/' in the
    // next test.
    std::replace(str.begin(), str.end(), '\\', '/');
    if (str.empty() || str.back() != '/') str += '/';
}

const std::string& ResourcesCopier::ResourcesBaseDirectory()
{
    return ResourcesBase();
}

void ResourcesCopier::SetResourcesBaseDirectory(std::string directory)
{
    ResourcesBase() = std::move(directory);
    EnsureBaseDirectory(ResourcesBase());
}

const std::string& ResourcesCopier::OutputBaseDirectory()
{
    return OutputBase();
}

void ResourcesCopier::SetOutputBaseDirectory(std::string directory)
{
    OutputBase() = std::move(directory);
    EnsureBaseDirectory(OutputBase());
}

} // namespace QBTools
