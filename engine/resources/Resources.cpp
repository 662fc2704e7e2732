#include "engine/resources/Resources.h"

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"

namespace Engine
{

namespace
{

// The full path without extension of a resource path, or nullopt (logged) when it would leave the folder.
std::optional<std::string> ResolvePath(std::string_view path)
{
    const std::string folder = Resources::FolderPath();
    const std::string full = FileSystem::NormalizePath(FileSystem::Join(folder, path));
    const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    if (absolute || path.find('\0') != std::string_view::npos || !FileSystem::IsInside(folder, full) ||
        full == FileSystem::NormalizePath(folder))
    {
        Console::LogError("Resources.Load() failed - '" + std::string(path) +
                          "' is not a path inside the resource folder");
        return std::nullopt;
    }
    return full;
}

} // namespace

std::string Resources::FolderPath()
{
    return FileSystem::NormalizePath(Application::ContentPath() + "/Resources");
}

std::optional<Resources::ResourceFile> Resources::ReadResourceFile(std::string_view path,
                                                                   std::span<const std::string_view> extensions)
{
    if (path.empty()) return std::nullopt;
    const auto base = ResolvePath(path);
    if (!base) return std::nullopt;
    for (const std::string_view extension : extensions)
    {
        const std::string file = *base + std::string(extension);
        if (!FileSystem::IsFile(file)) continue;
        std::string error;
        auto bytes = FileSystem::ReadFile(file, &error);
        if (!bytes)
        {
            Console::LogError("Resources.Load() failed - " + error);
            return std::nullopt;
        }
        return ResourceFile{file, FileSystem::FileName(*base), std::move(*bytes)};
    }
    return std::nullopt;
}

} // namespace Engine
