/*
 * Reads, replaces, links and removes files through POSIX calls, and does the text work on paths
 * that this needs. An operation that changes a file splits its path into folder and name, opens
 * the folder, compares its real location with `within`, and then works relative to that
 * descriptor, so the check and the change concern the same folder. Failures come back as false, -1
 * or nullopt, with a message for callers that passed an `error` string. Functions such as
 * NormalizePath and Join work on text alone and never touch the disk.
 */
#include "engine/io/FileSystem.h"

#if QUORVANE_FILE_FAULTS
#include "engine/io/FileFaults.h"
#endif

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

namespace Engine::FileSystem
{

namespace
{

// The calls a test may fail (FileFaults); the order is FileFaults::Op's.
enum class Step
{
    Read,
    Open,
    Write,
    Fsync,
    Rename,
    FolderFsync,
    Remove,
    Link,
};

// True (with errno set) when a test chose to fail this call. Outside test builds this is false and costs nothing.
inline bool Injected(Step step, const std::string& path)
{
#if QUORVANE_FILE_FAULTS
    // The cast below maps one enum to the other by number, so an entry added before Link in just
    // one of them stops the build here.
    static_assert(static_cast<int>(FileFaults::Op::Link) == static_cast<int>(Step::Link));
    if (const int error = FileFaults::Check(static_cast<FileFaults::Op>(step), path))
    {
        // Callers build their message from errno, so a chosen failure has to set it as the real
        // call would.
        errno = error;
        return true;
    }
#else
    (void)step;
    (void)path;
#endif
    return false;
}

// Reads errno when it runs, so it must be called before anything that may change errno, such as
// close.
std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " '" + path + "': " + std::strerror(errno);
}

// Returns false so that a caller can report and leave in one statement, or store the result and go
// on to clean up. A null `error` drops the text.
bool Fail(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
    return false;
}

// An open folder: the anchor of the steps of one write, so that they all happen in the folder that was checked.
class Folder
{
public:
    Folder() = default;
    ~Folder()
    {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    // A copy would make two owners close the same number, and the second close could hit a
    // descriptor opened since.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int Fd() const { return m_Fd; }
    const std::string& Path() const { return m_Path; }
    // Takes ownership of `fd` and closes the one held before, so a child must be opened relative
    // to the old descriptor before this is called.
    void Reset(int fd, std::string path)
    {
        if (m_Fd >= 0) ::close(m_Fd);
        m_Fd = fd;
        m_Path = std::move(path);
    }
    std::string Child(const std::string& name) const { return Join(m_Path, name); }

private:
    int m_Fd = -1;
    std::string m_Path;
};

// Where an open descriptor really is, links resolved.
std::optional<std::string> RealPathOfFd(int fd, const std::string& fallback)
{
    char buffer[PATH_MAX + 1];
    // Linux shows each open descriptor as a link here. Reading it tells where the folder is, even
    // when the path it was opened by now leads elsewhere.
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buffer, PATH_MAX);
    // readlink does not terminate the buffer, so the returned length sets the end of the string.
    if (n > 0) return std::string(buffer, static_cast<size_t>(n));
    return RealPath(fallback);
}

// True when the real path `real` is `root` or lies below it (both already resolved).
bool RealInside(const std::string& root, const std::string& real)
{
    if (real == root || root == "/") return true;
    // The character after the common part must be a slash, or a sibling would pass: with root
    // /data, /data/x is inside, but /database has a 'b' there and is not. The root "/" is handled
    // above because it ends in that slash itself.
    return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

// Checks that the open folder really lies inside `within`.
bool CheckInside(const Folder& folder, std::string_view within, std::string* error)
{
    if (within.empty()) return true;
    // The root is resolved too, since a root reached through a link would never match the resolved
    // folder. A root that does not exist is a refusal, not a pass.
    const std::optional<std::string> root = RealPath(std::string(within));
    if (!root) return Fail(error, "the folder '" + std::string(within) + "' does not exist");
    const std::optional<std::string> real = RealPathOfFd(folder.Fd(), folder.Path());
    if (!real || !RealInside(*root, *real))
        return Fail(error, "'" + folder.Path() + "' leads outside '" + std::string(within) + "' (to '" +
                               real.value_or("?") + "')");
    return true;
}

// Opens first and checks afterwards through the descriptor. When the check fails, the folder stays
// open in `folder` until its destructor runs, so callers must stop on false.
bool OpenFolder(const std::string& dir, std::string_view within, Folder& folder, std::string* error)
{
    const std::string path = dir.empty() ? "." : dir;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail(error, ErrnoText("cannot open folder", path));
    folder.Reset(fd, path);
    return CheckInside(folder, within, error);
}

// A name that stays in its folder.
bool ValidName(const std::string& name, const std::string& path, std::string* error)
{
    // A slash or a dot name would lead the calls out of the opened folder. A path ending in a
    // slash, such as "a/b/", has an empty name and is refused here too.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return Fail(error, "'" + path + "' does not name a file");
    return true;
}

// The folder of `path` opened (and checked against `within`), and the file's name in it.
bool OpenTarget(const std::string& path, std::string_view within, Folder& folder, std::string& name, std::string* error)
{
    name = FileName(path);
    return ValidName(name, path, error) && OpenFolder(ParentPath(path), within, folder, error);
}

// A rename is recorded in the folder, not in the file, so flushing the file alone does not make
// the new name survive a power cut.
bool SyncFolder(const Folder& folder, std::string* error)
{
    if (Injected(Step::FolderFsync, folder.Path()) || ::fsync(folder.Fd()) != 0)
        return Fail(error, ErrnoText("cannot flush folder", folder.Path()));
    return true;
}

// The process id keeps processes apart, and the atomic counter keeps apart the writes of one
// process, even from several threads. The first name for a.txt in process 812 is a.txt.tmp812_0.
// RemoveStaleTemps parses this form, so the two must change together.
std::string TempName(const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    return name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
}

// A process killed in the middle of a write leaves its temporary file behind; the next write of the same file
// removes those of processes that are gone.
void RemoveStaleTemps(const Folder& folder, const std::string& name)
{
    // closedir also closes the descriptor given to fdopendir, so it gets a duplicate and the
    // folder's own stays open for the write that follows. Failures in this clean-up are silent and
    // do not stop that write.
    const int fd = ::dup(folder.Fd());
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        ::close(fd);
        return;
    }
    const std::string prefix = name + ".tmp";
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string entryName = entry->d_name;
        if (entryName.compare(0, prefix.size(), prefix) != 0) continue;
        // The process id stands between the prefix and the underscore: a.txt.tmp812_0 gives 812.
        // Names of another form are left alone.
        const size_t underscore = entryName.find('_', prefix.size());
        if (underscore == std::string::npos || underscore == prefix.size()) continue;
        long pid = 0;
        bool digits = true;
        for (size_t i = prefix.size(); i < underscore; ++i)
        {
            // The bound is tested before the next digit is added, so `pid` reaches at most 4194304
            // * 10 + 9 and cannot overflow.
            if (entryName[i] < '0' || entryName[i] > '9' || pid > 4194304)
            {
                digits = false;
                break;
            }
            pid = pid * 10 + (entryName[i] - '0');
        }
        // A file of this process may belong to a write running in another thread. Zero is skipped
        // because kill would take it for the caller's process group.
        if (!digits || pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 delivers nothing and just asks whether the process exists. ESRCH means it is
        // gone; EPERM means it runs under another user, so its file stays.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.push_back(entryName);
    }
    ::closedir(dir);
    for (const std::string& entryName : stale)
        ::unlinkat(folder.Fd(), entryName.c_str(), 0);
}

// write may take fewer bytes than asked, so the loop goes on from there: if 4 of 10 bytes were
// taken, the next call gets the other 6. Empty `bytes` succeeds without a call. The descriptor
// stays open on failure too; closing it is the caller's task.
bool WriteLoop(int fd, std::string_view bytes, const std::string& path, std::string* error)
{
    size_t written = 0;
    while (written < bytes.size())
    {
        if (Injected(Step::Write, path)) return Fail(error, ErrnoText("cannot write", path));
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0)
        {
            if (errno == EINTR) continue;
            return Fail(error, ErrnoText("cannot write", path));
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// Reads until the end of the file instead of relying on its reported size, so a file that grows
// meanwhile is still read to its end. No object owns the descriptor, so each exit after the open
// closes it by hand, and a new one must do the same.
std::optional<std::string> ReadFile(const std::string& path, std::string* error, const std::atomic<bool>* stop)
{
    if (Injected(Step::Read, path))
    {
        Fail(error, ErrnoText("cannot open", path));
        return std::nullopt;
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below like any file that is not regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        Fail(error, ErrnoText("cannot open", path));
        return std::nullopt;
    }
    struct stat st
    {
    };
    // fstat asks about the file already open, so the answer cannot concern another file put at the
    // path since.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        Fail(error, "not a regular file '" + path + "'");
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    try
    {
        // The size is a hint that saves reallocations. Files under /proc, for example, report 0
        // and are still read.
        data.reserve(static_cast<size_t>(std::max<off_t>(st.st_size, 0)));
        char buffer[65536];
        while (true)
        {
            if (stop && stop->load(std::memory_order_relaxed))
            {
                Fail(error, "read of '" + path + "' stopped");
                ::close(fd);
                return std::nullopt;
            }
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0)
            {
                if (errno == EINTR) continue;
                Fail(error, ErrnoText("cannot read", path));
                ::close(fd);
                return std::nullopt;
            }
            if (n == 0) break;
            data.append(buffer, static_cast<size_t>(n));
        }
    }
    catch (const std::bad_alloc&)
    {
        Fail(error, "'" + path + "' is too large to read");
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    return data;
}

// The order matters: renaming before the flush could put the target's name on a file whose bytes
// never reached the disk. `ok` carries a failure past the remaining steps, so the descriptor is
// closed and the temporary file removed whichever step failed.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error, std::string_view within)
{
    Folder folder;
    std::string name;
    if (!OpenTarget(path, within, folder, name, error)) return false;
    RemoveStaleTemps(folder, name);
    const std::string tempName = TempName(name);
    const std::string temp = folder.Child(tempName);
    // O_EXCL makes the open fail when the name exists, even as a link, so no existing file is
    // written over. An injected failure yields -1 and takes the same way out as a real one.
    const int fd = Injected(Step::Open, temp) ? -1
                                              : ::openat(folder.Fd(), tempName.c_str(),
                                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, ErrnoText("cannot create", temp));
    bool ok = WriteLoop(fd, bytes, temp, error);
    if (ok && (Injected(Step::Fsync, temp) || ::fsync(fd) != 0)) ok = Fail(error, ErrnoText("cannot flush", temp));
    // The close happens after a failure as well, but then the first message is kept.
    if (::close(fd) != 0 && ok) ok = Fail(error, ErrnoText("cannot close", temp));
    if (ok &&
        (Injected(Step::Rename, path) || ::renameat(folder.Fd(), tempName.c_str(), folder.Fd(), name.c_str()) != 0))
        ok = Fail(error, ErrnoText("cannot replace", path));
    if (!ok)
    {
        ::unlinkat(folder.Fd(), tempName.c_str(), 0);
        return false;
    }
    return SyncFolder(folder, error);
}

// stat follows links, so a link whose target is missing counts as not existing.
bool Exists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFile(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsLink(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Without `within`, the standard library makes the whole chain. With it, the path is first
// compared as text and then walked down from the root, the open folder moving one level in each
// round.
bool CreateDirectories(const std::string& path, std::string* error, std::string_view within)
{
    std::error_code ec;
    if (within.empty())
    {
        std::filesystem::create_directories(path, ec);
        // The outcome decides, not `ec`: a folder that was there before, or that another process
        // made meanwhile, is a success.
        if (IsDirectory(path)) return true;
        return Fail(error, "cannot create folder '" + path + "': " + (ec ? ec.message() : std::string("not a folder")));
    }
    const std::string root = NormalizePath(within);
    const std::string target = NormalizePath(path);
    if (!IsInside(root, target)) return Fail(error, "'" + path + "' is outside '" + root + "'");
    // An error here is not looked at, because OpenFolder fails below when the root is missing.
    std::filesystem::create_directories(root, ec);
    Folder folder;
    if (!OpenFolder(root, root, folder, error)) return false;
    // One folder at a time, each checked before anything is made inside it.
    std::string_view rest = std::string_view(target).substr(std::min(target.size(), root.size()));
    while (!rest.empty())
    {
        while (!rest.empty() && rest.front() == '/')
            rest.remove_prefix(1);
        // With /d as root and /d/a/b as target, `rest` starts as "/a/b". The first round takes "a"
        // and leaves "/b", the second takes "b" and leaves nothing.
        const size_t slash = rest.find('/');
        const std::string part(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (part.empty()) continue;
        const std::string childPath = folder.Child(part);
        // EEXIST is accepted because the folder may be there already. If a plain file holds the
        // name, O_DIRECTORY makes the open below fail.
        if (::mkdirat(folder.Fd(), part.c_str(), 0755) != 0 && errno != EEXIST)
            return Fail(error, ErrnoText("cannot create folder", childPath));
        const int fd = ::openat(folder.Fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return Fail(error, ErrnoText("cannot open folder", childPath));
        folder.Reset(fd, childPath);
        if (!CheckInside(folder, root, error)) return false;
    }
    return true;
}

bool RemoveFile(const std::string& path, std::string* error, std::string_view within)
{
    // No folder, no file.
    if (!ValidName(FileName(path), path, error)) return false;
    // OpenTarget would report a missing folder as an error, so this case is settled before it.
    if (!Exists(ParentPath(path))) return true;
    Folder folder;
    std::string name;
    if (!OpenTarget(path, within, folder, name, error)) return false;
    // With flags 0, unlinkat refuses folders and removes a link itself.
    if (!Injected(Step::Remove, path) && ::unlinkat(folder.Fd(), name.c_str(), 0) == 0) return true;
    if (errno == ENOENT) return true;
    return Fail(error, ErrnoText("cannot delete", path));
}

namespace
{

// The two ends of a rename or a link, each folder opened and checked.
struct Ends
{
    Folder source;
    Folder dest;
    std::string fromName;
    std::string toName;

    // `within` confines both ends. If the second fails to open, the first is closed by its
    // Folder's destructor.
    bool Open(const std::string& from, const std::string& to, std::string_view within, std::string* error)
    {
        return OpenTarget(from, within, source, fromName, error) && OpenTarget(to, within, dest, toName, error);
    }
};

} // namespace

// An existing `to` is replaced in one step. False can also come from the folder flush, after the
// rename took place, so it does not prove that `from` is still there.
bool Rename(const std::string& from, const std::string& to, std::string* error, std::string_view within)
{
    Ends ends;
    if (!ends.Open(from, to, within, error)) return false;
    if (Injected(Step::Rename, to) ||
        ::renameat(ends.source.Fd(), ends.fromName.c_str(), ends.dest.Fd(), ends.toName.c_str()) != 0)
        return Fail(error, ErrnoText("cannot rename to '" + to + "'", from));
    return SyncFolder(ends.dest, error);
}

// Unlike Rename, this does not replace: an existing `to` makes it fail. The folder is not flushed
// either, so true does not mean that the new name is on the disk yet.
bool Link(const std::string& from, const std::string& to, std::string* error, std::string_view within)
{
    Ends ends;
    if (!ends.Open(from, to, within, error)) return false;
    if (Injected(Step::Link, to) ||
        ::linkat(ends.source.Fd(), ends.fromName.c_str(), ends.dest.Fd(), ends.toName.c_str(), 0) != 0)
        return Fail(error, ErrnoText("cannot link '" + to + "' to", from));
    return true;
}

// Writes go straight into the target, without a temporary file: O_TRUNC drops the old content at
// once, whatever happens later. O_NOFOLLOW makes the open fail when the name is a link.
int OpenForWriting(const std::string& path, std::string* error, std::string_view within)
{
    Folder folder;
    std::string name;
    if (!OpenTarget(path, within, folder, name, error)) return -1;
    const int fd = Injected(Step::Open, path) ? -1
                                              : ::openat(folder.Fd(), name.c_str(),
                                                         O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) Fail(error, ErrnoText("cannot open", path));
    return fd;
}

bool WriteAll(int fd, std::string_view bytes, const std::string& path, std::string* error)
{
    return WriteLoop(fd, bytes, path, error);
}

// The descriptor is closed even when the flush fails, so it must not be used again whatever the
// result. Without `flush`, a caller that gives up on the file does not wait for the disk.
bool CloseFile(int fd, bool flush, const std::string& path, std::string* error)
{
    bool ok = true;
    if (flush && (Injected(Step::Fsync, path) || ::fsync(fd) != 0)) ok = Fail(error, ErrnoText("cannot flush", path));
    if (::close(fd) != 0 && ok) ok = Fail(error, ErrnoText("cannot close", path));
    return ok;
}

// Given a null buffer, realpath allocates the result with malloc, hence the copy and the free.
std::optional<std::string> RealPath(const std::string& path)
{
    char* real = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string out(real);
    std::free(real);
    return out;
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

// Keeps the parts on a stack that ".." pops: "a/b/../c/." gives "a/c". "/../x" gives "/x", as
// nothing lies above the root, while "../x" stays as it is. If nothing is left, the result is "."
// or, for an absolute path, "/".
std::string NormalizePath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    const bool absolute = !p.empty() && p[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size())
    {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part.empty() || part == ".")
        {
        }
        else if (part == "..")
        {
            // A ".." on top means the path already climbs above its start, so another one is added
            // instead of cancelling it: "../../x" keeps both.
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
        if (i) out += '/';
        out += parts[i];
    }
    return out.empty() ? "." : out;
}

// Cuts at the last slash without normalising: "/a/b" gives "/a", "/a" gives "/", "a" gives "." and
// "a/b/" gives "a/b".
std::string ParentPath(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string FileName(std::string_view path)
{
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Leaves one slash at the seam: "a" or "a/" with "b" or "/b" gives "a/b". An absolute `b` does not
// replace `a`, unlike the / operator of std::filesystem; it stays absolute only when `a` is empty.
std::string Join(std::string_view a, std::string_view b)
{
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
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
    if (p == r) return true;
    // The root "/" has no further slash after it to test, so being absolute is enough.
    if (r == "/") return !p.empty() && p[0] == '/';
    return p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/';
}

} // namespace Engine::FileSystem
