#pragma once
// Whole-file access on the real file system. Writes are crash-safe: the bytes go to a temporary file in the same
// folder, are flushed to disk, renamed over the target, and the folder is flushed, so a crash, a power cut or a full
// disk leaves either the old file or the new one, never a mix or nothing. A failed write leaves the old file as it was
// (a failed flush of the folder after the rename leaves the new, whole file, and still reports the failure).
//
// Reads open regular files only: a FIFO, a device or a folder is refused at once, never waited on.
//
// Confined writes: the operations that take `within` (the persistent data folder, as a rule) work only when the real
// folder of their target, links resolved, lies inside the real folder `within`. The folder is opened once and every
// step works relative to that open folder, so a link swapped in meanwhile cannot lead the write elsewhere; the target
// itself is never followed (a link there is replaced or removed, never its target). An empty `within` confines
// nothing.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::FileSystem
{

// The whole file, or nullopt (with `error` set) when it cannot be read or is not a regular file. A set `stop` flag
// ends the read early with nullopt (a load that nobody waits for any more).
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                    const std::atomic<bool>* stop = nullptr);
// Crash-safe replace of the whole file; false (with `error` set) on any failure, the old file untouched.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                     std::string_view within = {});

bool Exists(const std::string& path);
// A regular file (links followed) / a folder.
bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);
// True when `path` itself is a symbolic link (not followed).
bool IsLink(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards. With `within`, the folder `within` is
// made as needed and each folder below it is checked before the next one is made inside it.
bool CreateDirectories(const std::string& path, std::string* error = nullptr, std::string_view within = {});
// Removes a file; true when it is gone afterwards (a missing file counts as removed).
bool RemoveFile(const std::string& path, std::string* error = nullptr, std::string_view within = {});
// Renames atomically within one file system, then flushes the destination folder.
bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr, std::string_view within = {});
// A second name `to` for the file `from` (a hard link); false where the file system has none.
bool Link(const std::string& from, const std::string& to, std::string* error = nullptr, std::string_view within = {});
// Creates or empties `path` for writing and returns its descriptor (close it with CloseFile), or -1 with `error` set.
int OpenForWriting(const std::string& path, std::string* error = nullptr, std::string_view within = {});
// Writes all of `bytes` to an open descriptor; false with `error` set on a failed or short write.
bool WriteAll(int fd, std::string_view bytes, const std::string& path, std::string* error = nullptr);
// Flushes (with `flush`) and closes a descriptor of OpenForWriting; false when either fails.
bool CloseFile(int fd, bool flush, const std::string& path, std::string* error = nullptr);
// Names (not paths) of the entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::string& path);
// The path with every link resolved, or nullopt when it does not exist.
std::optional<std::string> RealPath(const std::string& path);

// Lexical clean-up: '\\' to '/', no "." parts, ".." folded where possible, no doubled '/'.
std::string NormalizePath(std::string_view path);
std::string ParentPath(std::string_view path);
std::string FileName(std::string_view path);
std::string Join(std::string_view a, std::string_view b);
// True when `path`, once normalised, lies inside `root` (or is it). Text only: see RealPath for links.
bool IsInside(std::string_view root, std::string_view path);

} // namespace Engine::FileSystem
