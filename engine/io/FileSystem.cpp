#include "engine/io/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace Engine::FileSystem
{

namespace
{

std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " '" + path + "': " + std::strerror(errno);
}

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

bool SyncDirectory(const std::string& dir, std::string* error)
{
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        SetError(error, ErrnoText("cannot open folder", dir));
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        SetError(error, ErrnoText("cannot flush folder", dir));
    ::close(fd);
    return ok;
}

std::string TempName(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
}

// A process killed in the middle of a write leaves its temporary file behind; the next write of the same file
// removes those of processes that are gone.
void RemoveStaleTemps(const std::string& path)
{
    const std::string folder = ParentPath(path);
    const std::string prefix = FileName(path) + ".tmp";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const size_t underscore = name.find('_', prefix.size());
        if (underscore == std::string::npos || underscore == prefix.size())
            continue;
        long pid = 0;
        bool digits = true;
        for (size_t i = prefix.size(); i < underscore; ++i)
        {
            if (name[i] < '0' || name[i] > '9' || pid > 4194304)
            {
                digits = false;
                break;
            }
            pid = pid * 10 + (name[i] - '0');
        }
        if (!digits || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink(entry.path().c_str());
    }
}

} // namespace

std::optional<std::string> ReadFile(const std::string& path, std::string* error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        SetError(error, ErrnoText("cannot open", path));
        return std::nullopt;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        SetError(error, "not a regular file '" + path + "'");
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    data.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    while (true)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            SetError(error, ErrnoText("cannot read", path));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error)
{
    RemoveStaleTemps(path);
    const std::string temp = TempName(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        SetError(error, ErrnoText("cannot create", temp));
        return false;
    }
    size_t written = 0;
    bool ok = true;
    while (written < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            SetError(error, ErrnoText("cannot write", temp));
            ok = false;
            break;
        }
        written += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
    {
        SetError(error, ErrnoText("cannot flush", temp));
        ok = false;
    }
    if (::close(fd) != 0 && ok)
    {
        SetError(error, ErrnoText("cannot close", temp));
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
    {
        SetError(error, ErrnoText("cannot replace", path));
        ok = false;
    }
    if (!ok)
    {
        ::unlink(temp.c_str());
        return false;
    }
    return SyncDirectory(ParentPath(path), error);
}

bool Exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectories(const std::string& path, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (IsDirectory(path))
        return true;
    SetError(error, "cannot create folder '" + path + "': " + (ec ? ec.message() : std::string("not a folder")));
    return false;
}

bool RemoveFile(const std::string& path, std::string* error)
{
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    SetError(error, ErrnoText("cannot delete", path));
    return false;
}

bool Rename(const std::string& from, const std::string& to, std::string* error)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
    {
        SetError(error, ErrnoText("cannot rename to '" + to + "'", from));
        return false;
    }
    return SyncDirectory(ParentPath(to), error);
}

std::vector<std::string> ListDirectory(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string NormalizePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    const bool absolute = !p.empty() && p[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size())
    {
        size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        std::string part = p.substr(start, end - start);
        if (part.empty() || part == ".")
        {
        }
        else if (part == "..")
        {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        }
        else
            parts.push_back(part);
        start = end + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (i)
            out += '/';
        out += parts[i];
    }
    return out.empty() ? "." : out;
}

std::string ParentPath(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string FileName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Join(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    std::string out(a);
    if (out.back() != '/' && b.front() != '/')
        out += '/';
    else if (out.back() == '/' && b.front() == '/')
        b.remove_prefix(1);
    out += b;
    return out;
}

bool IsInside(std::string_view root, std::string_view path)
{
    const std::string r = NormalizePath(root);
    const std::string p = NormalizePath(path);
    if (p == r)
        return true;
    if (r == "/")
        return !p.empty() && p[0] == '/';
    return p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/';
}

} // namespace Engine::FileSystem
