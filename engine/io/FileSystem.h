#pragma once
// Whole-file access on the real file system. Writes are crash-safe: the bytes go to a temporary file in the same
// folder, are flushed to disk, renamed over the target, and the folder is flushed, so a crash, a power cut or a full
// disk leaves either the old file or the new one, never a mix or nothing. A failed write leaves the old file as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::FileSystem
{

// The whole file, or nullopt (with `error` set) when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);
// Crash-safe replace of the whole file; false (with `error` set) on any failure, the old file untouched.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

bool Exists(const std::string& path);
bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path, std::string* error = nullptr);
// Removes a file; true when it is gone afterwards (a missing file counts as removed).
bool RemoveFile(const std::string& path, std::string* error = nullptr);
// Renames atomically within one file system, then flushes the folder.
bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
// Names (not paths) of the entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> ListDirectory(const std::string& path);

// Lexical clean-up: '\\' to '/', no "." parts, ".." folded where possible, no doubled '/'.
std::string NormalizePath(std::string_view path);
std::string ParentPath(std::string_view path);
std::string FileName(std::string_view path);
std::string Join(std::string_view a, std::string_view b);
// True when `path`, once normalised, lies inside `root` (or is it).
bool IsInside(std::string_view root, std::string_view path);

} // namespace Engine::FileSystem
