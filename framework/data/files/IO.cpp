#include "framework/data/files/IO.h"

#include "engine/base/Text.h"
#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "framework/core/QBLog.h"
#include "framework/util/Misc.h"

#include <fnmatch.h>

#include <algorithm>
#include <optional>

namespace QBTools
{

namespace
{

namespace FS = Engine::FileSystem;

constexpr std::string_view c_WebPlayerError = "System.IO is forbidden in webplayer application";

bool IsWebPlayer()
{
    return Engine::Application::Platform() == Engine::RuntimePlatform::WebPlayer;
}

bool IsConsole()
{
    return Misc::IsConsole();
}

// What a path is used for: reads may also reach the shipped content folder.
enum class Access
{
    Read,
    Write,
};

void Fail(std::string_view operation, std::string_view detail)
{
    QBLog::LogRed("Error", "IO." + std::string(operation) + "() failed - " + std::string(detail));
}

// The normalised path when `path` may be used for `access`; otherwise an error line and nullopt. A relative path is
// refused too: it would depend on the working folder.
std::optional<std::string> Checked(std::string_view operation, std::string_view path, Access access)
{
    const std::string normal = FS::NormalizePath(path);
    if (FS::IsInside(IO::DataPath(), normal)) return normal;
    if (access == Access::Read && FS::IsInside(Engine::Application::ContentPath(), normal)) return normal;
    Fail(operation, "'" + std::string(path) + "' is outside the persistent data folder");
    return std::nullopt;
}

bool WriteBytes(std::string_view operation, std::string_view folder, std::string_view fileName, std::string_view bytes)
{
    const auto dir = Checked(operation, folder, Access::Write);
    if (!dir) return false;
    const auto file = Checked(operation, FS::Join(*dir, fileName), Access::Write);
    if (!file) return false;
    if (*file == FS::NormalizePath(IO::DataPath()) || fileName.empty())
    {
        Fail(operation, "'" + std::string(fileName) + "' is not a file name");
        return false;
    }
    // Links are resolved: a folder that leads out of the persistent data folder is refused.
    std::string error;
    if (!FS::CreateDirectories(FS::ParentPath(*file), &error, IO::DataPath()) ||
        !FS::WriteFileAtomic(*file, bytes, &error, IO::DataPath()))
    {
        Fail(operation, error);
        return false;
    }
    return true;
}

std::string_view BytesOf(const Engine::ByteArray& content)
{
    if (content.IsNull()) return {};
    return {reinterpret_cast<const char*>(content.Data()), content.Length()};
}

// Bytes above 0x7F read as '?', as the ASCII decoder does.
std::string AsciiDecode(std::string_view bytes)
{
    std::string text(bytes);
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 0x7F) c = '?';
    return text;
}

std::optional<std::string> ReadBytes(std::string_view operation, std::string_view path)
{
    const auto file = Checked(operation, path, Access::Read);
    if (!file) return std::nullopt;
    std::string error;
    auto bytes = FS::ReadFile(*file, &error);
    if (!bytes) Fail(operation, error);
    return bytes;
}

bool CopyInto(std::string_view operation, const std::string& source, const std::string& destDir)
{
    auto bytes = ReadBytes(operation, source);
    return bytes && WriteBytes(operation, destDir, FS::FileName(source), *bytes);
}

// Where `path` will really be once made: the real path of its deepest existing folder, then the rest as written.
std::string RealPathToBe(const std::string& path)
{
    std::string existing = FS::NormalizePath(path);
    std::string rest;
    while (!FS::Exists(existing) && existing != "/" && existing != ".")
    {
        rest = "/" + FS::FileName(existing) + rest;
        existing = FS::ParentPath(existing);
    }
    return FS::RealPath(existing).value_or(existing) + rest;
}

// Copies the entries of `from` into `to`. A link is copied as what it leads to, but only when that lies inside the
// copied folder `realRoot`; a folder that is the destination itself (or lies inside it), or one already being
// copied further up (a link back to an ancestor), is never entered. `chain`: the real folders being copied.
bool CopyTree(const std::string& from, const std::string& realRoot, const std::string& to, const std::string& realDest,
              bool copySubDirs, std::vector<std::string>& chain)
{
    bool ok = true;
    for (const std::string& name : FS::ListDirectory(from))
    {
        const std::string path = FS::Join(from, name);
        const std::optional<std::string> real = FS::RealPath(path);
        if (!real) continue; // a dangling link
        if (FS::IsLink(path) && !FS::IsInside(realRoot, *real))
        {
            QBLog::Log("Warning", "IO.CopyDirectory() skips '" + path + "': it links outside the copied folder");
            continue;
        }
        if (FS::IsFile(path))
            ok = CopyInto("CopyDirectory", path, to) && ok;
        else if (copySubDirs && FS::IsDirectory(path) && !FS::IsInside(realDest, *real) &&
                 std::find(chain.begin(), chain.end(), *real) == chain.end())
        {
            const std::string sub = FS::Join(to, name);
            std::string error;
            if (!FS::CreateDirectories(sub, &error, IO::DataPath()))
            {
                Fail("CopyDirectory", error);
                ok = false;
                continue;
            }
            chain.push_back(*real);
            ok = CopyTree(path, realRoot, sub, realDest, true, chain) && ok;
            chain.pop_back();
        }
    }
    return ok;
}

// Names of the files (not folders) of `dir` that match `pattern`, in name order.
std::vector<std::string> MatchingFiles(const std::string& dir, std::string_view pattern)
{
    const std::string glob(pattern);
    std::vector<std::string> paths;
    for (const std::string& name : FS::ListDirectory(dir))
    {
        const std::string path = FS::Join(dir, name);
        if (FS::IsFile(path) && ::fnmatch(glob.c_str(), name.c_str(), 0) == 0) paths.push_back(path);
    }
    return paths;
}

// The checked folder of a listing, created when missing (nullopt then: there is nothing to list).
std::optional<std::string> ListingFolder(std::string_view operation, std::string_view path)
{
    const bool writable = !IsWebPlayer() && !IsConsole();
    const auto dir = Checked(operation, path, writable ? Access::Write : Access::Read);
    if (!dir) return std::nullopt;
    if (FS::IsDirectory(*dir)) return dir;
    std::string error;
    if (writable && !FS::CreateDirectories(*dir, &error, IO::DataPath())) Fail(operation, error);
    return std::nullopt;
}

} // namespace

const std::string& IO::DataPath()
{
    return Engine::Application::PersistentDataPath();
}

bool IO::FileExists(std::string_view path)
{
    if (IsWebPlayer()) return false;
    const auto file = Checked("FileExists", path, Access::Read);
    return file && FS::IsFile(*file);
}

bool IO::CreateDirectory(std::string_view path)
{
    if (IsWebPlayer() || IsConsole()) return false;
    // The parent of the path as written: "a/b/" names the folder a/b itself.
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const auto dir = Checked("CreateDirectory", FS::ParentPath(slashed), Access::Write);
    if (!dir) return false;
    std::string error;
    if (FS::CreateDirectories(*dir, &error, DataPath())) return true;
    Fail("CreateDirectory", error);
    return false;
}

bool IO::LoadFile(std::string_view path, Engine::ByteArray& content)
{
    content = nullptr;
    if (IsWebPlayer() || IsConsole()) return false;
    auto bytes = ReadBytes("LoadFile", path);
    if (!bytes) return false;
    content = Engine::ByteArray(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    return content.Length() > 0;
}

bool IO::LoadFile(std::string_view path, std::string& content)
{
    content.clear();
    if (IsWebPlayer() || IsConsole()) return false;
    if (auto bytes = ReadBytes("LoadFile", path)) content = AsciiDecode(*bytes);
    return !content.empty();
}

bool IO::SaveFile(std::string_view path, std::string_view fileName, const Engine::ByteArray& content)
{
    if (IsWebPlayer() || IsConsole()) return false;
    return WriteBytes("SaveFile", path, fileName, BytesOf(content));
}

bool IO::SaveFile(std::string_view path, std::string_view fileName, const Engine::ByteArray& content, SeekOrigin seek)
{
    (void)seek;
    if (IsWebPlayer())
    {
        DisplayWarning();
        return false;
    }
    if (IsConsole()) return false;
    return WriteBytes("SaveFile", path, fileName, BytesOf(content));
}

bool IO::SaveFile(std::string_view path, std::string_view fileName, std::string_view content)
{
    if (IsWebPlayer() || IsConsole()) return false;
    return WriteBytes("SaveFile", path, fileName, Engine::Text::ToAscii(content));
}

bool IO::SaveFile(std::string_view path, std::string_view fileName, std::string_view content, SeekOrigin seek)
{
    (void)seek;
    if (IsWebPlayer())
    {
        DisplayWarning();
        return false;
    }
    if (IsConsole()) return false;
    return WriteBytes("SaveFile", path, fileName, content);
}

bool IO::DeleteFile(std::string_view path)
{
    if (IsWebPlayer() || IsConsole()) return false;
    const auto file = Checked("DeleteFile", path, Access::Write);
    if (!file) return false;
    std::string error;
    if (FS::RemoveFile(*file, &error, DataPath())) return true;
    Fail("DeleteFile", error);
    return false;
}

bool IO::RenameFile(std::string_view sourceFileName, std::string_view destFileName)
{
    if (IsWebPlayer() || IsConsole()) return false;
    const auto source = Checked("RenameFile", sourceFileName, Access::Write);
    const auto dest = Checked("RenameFile", destFileName, Access::Write);
    if (!source || !dest || !FS::IsFile(*source)) return false;
    if (*source == *dest) return true;
    // The source is deleted afterwards: a folder that links out of the data folder is refused before anything is
    // copied, so that a refused delete never leaves the file in two places.
    const std::optional<std::string> realData = FS::RealPath(DataPath());
    const std::optional<std::string> realFolder = FS::RealPath(FS::ParentPath(*source));
    if (!realData || !realFolder || !FS::IsInside(*realData, *realFolder))
    {
        Fail("RenameFile", "'" + *source + "' leads outside the persistent data folder");
        return false;
    }
    auto bytes = ReadBytes("RenameFile", *source);
    if (!bytes || !WriteBytes("RenameFile", FS::ParentPath(*dest), FS::FileName(*dest), *bytes)) return false;
    std::string error;
    if (!FS::RemoveFile(*source, &error, DataPath())) Fail("RenameFile", error);
    return true;
}

bool IO::CopyDirectory(std::string_view sourceDirName, std::string_view destDirName, bool copySubDirs)
{
    if (IsWebPlayer()) return false;
    const auto source = Checked("CopyDirectory", sourceDirName, Access::Read);
    const auto dest = Checked("CopyDirectory", destDirName, Access::Write);
    if (!source || !dest) return false;
    const std::optional<std::string> realSource = FS::IsDirectory(*source) ? FS::RealPath(*source) : std::nullopt;
    if (!realSource)
    {
        QBLog::LogRed("Error", "Source directory does not exist or could not be found: " + std::string(sourceDirName));
        return false;
    }
    // A copy into its own sub-folder would recurse without end: judged by where the folders really are, links
    // resolved, since a link can make a folder its own descendant; before anything is made.
    if (copySubDirs && FS::IsInside(*realSource, RealPathToBe(*dest)))
    {
        Fail("CopyDirectory", "'" + *dest + "' lies inside the copied folder");
        return false;
    }
    std::string error;
    const std::optional<std::string> realDest =
        FS::CreateDirectories(*dest, &error, DataPath()) ? FS::RealPath(*dest) : std::nullopt;
    if (!realDest)
    {
        Fail("CopyDirectory", error);
        return false;
    }
    std::vector<std::string> chain{*realSource};
    return CopyTree(*source, *realSource, *dest, *realDest, copySubDirs, chain);
}

bool IO::CopyFile(std::string_view sourceFileName, std::string_view destDirName)
{
    if (IsWebPlayer()) return false;
    const auto source = Checked("CopyFile", sourceFileName, Access::Read);
    const auto dest = Checked("CopyFile", destDirName, Access::Write);
    if (!source || !dest) return false;
    if (!FS::IsFile(*source))
    {
        QBLog::LogRed("Error", "Source file does not exist or could not be found: " + std::string(sourceFileName));
        return false;
    }
    return CopyInto("CopyFile", *source, *dest);
}

void IO::LoadAllFiles(std::string_view path, std::string_view searchPattern, std::vector<std::string>& content)
{
    std::vector<std::string> filespaths;
    LoadAllFiles(path, searchPattern, content, filespaths);
}

void IO::LoadAllFiles(std::string_view path, std::string_view searchPattern, std::vector<std::string>& content,
                      std::vector<std::string>& filespaths)
{
    content.clear();
    filespaths.clear();
    const auto dir = ListingFolder("LoadAllFiles", path);
    if (!dir) return;
    filespaths = MatchingFiles(*dir, searchPattern);
    for (const std::string& file : filespaths)
    {
        std::string text;
        LoadFile(file, text);
        content.push_back(std::move(text));
    }
}

void IO::LoadAllFiles(std::string_view path, std::string_view searchPattern, std::vector<Engine::ByteArray>& contents)
{
    contents.clear();
    if (IsWebPlayer() || IsConsole()) return;
    const auto dir = Checked("LoadAllFiles", path, Access::Read);
    if (!dir || !FS::IsDirectory(*dir)) return;
    for (const std::string& file : MatchingFiles(*dir, searchPattern))
    {
        Engine::ByteArray bytes;
        LoadFile(file, bytes);
        contents.push_back(bytes);
    }
}

void IO::GetFilePathes(std::string_view path, std::string_view searchPattern, std::vector<std::string>& filespaths)
{
    filespaths.clear();
    if (IsWebPlayer()) return;
    if (const auto dir = ListingFolder("GetFilePathes", path)) filespaths = MatchingFiles(*dir, searchPattern);
}

void IO::DisplayWarning()
{
    QBLog::LogRed("Error", std::string(c_WebPlayerError));
}

} // namespace QBTools
