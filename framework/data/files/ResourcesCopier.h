#pragma once
// ResourcesCopier: copies text resources listed in a descriptor resource into an output folder. A descriptor is a
// text resource with one resource file name per line (with its extension); each listed file is loaded from the
// resource folder under ResourcesBaseDirectory and written, as its raw bytes, under OutputBaseDirectory (which must
// lie in the persistent data folder, as every write does).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class ResourcesCopier
{
public:
    // Loads the descriptor, copies every file it lists and then the descriptor itself. False (nothing copied) when
    // the descriptor is missing.
    static bool CopyFiles(std::string_view descPath, bool overwrite);
    // Copies each listed file in order.
    static void CopyFiles(const std::vector<std::string>& sourceFiles, bool overwrite);
    // The descriptor's lines, each trimmed (empty lines kept); nullopt, with an "... is invalid" error line, when
    // the resource is missing.
    static std::optional<std::vector<std::string>> LoadDescriptor(std::string_view descPath);
    // Writes one resource to OutputBaseDirectory + sourceFile. A missing resource is logged and skipped; an existing
    // output file is replaced only with `overwrite`.
    static void CopyFile(std::string_view sourceFile, bool overwrite);

    // The text before the last '.' when that '.' comes after the last '/'; else the text unchanged.
    static std::string RemoveExtension(std::string_view str);
    // Backslashes become '/' and a '/' is appended unless the text ends with one (so an empty text becomes "/").
    static void EnsureBaseDirectory(std::string& str);

    // Prefixes of resource paths and of output file paths; empty at start, set through EnsureBaseDirectory.
    static const std::string& ResourcesBaseDirectory();
    static void SetResourcesBaseDirectory(std::string directory);
    static const std::string& OutputBaseDirectory();
    static void SetOutputBaseDirectory(std::string directory);
};

} // namespace QBTools
