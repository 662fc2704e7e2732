#pragma once
// IO: every file the system reads, writes, deletes or copies goes through here. Whole files at once; folders are
// made on the way. Paths are full paths built from IO::DataPath().
//
// Safety rules kept by every operation:
//  - Writes, deletes and created folders must lie inside the persistent data folder; reads may also come from the
//    read-only content folder (shipped packages). Any other path ("..", an absolute path elsewhere, a relative path)
//    is refused with an "Error" line and a neutral result.
//  - Every write goes through Engine::FileSystem::WriteFileAtomic: a failed write or flush leaves the old file as
//    it was, logs the failure under "Error" and answers false.
//  - The web player has no file system and the console platforms (PS4, XboxOne, Switch) no writable one: see each
//    operation for what it does there.
//
// Text forms are ASCII: a character outside the 7-bit range is written as '?', a byte above 0x7F reads as '?'.
// The one UTF-8 text form is the SaveFile overload that takes a SeekOrigin.

#include "engine/base/Array.h"
#include "engine/base/Enum.h"

#include <string>
#include <string_view>
#include <vector>

namespace QBTools
{

class IO
{
public:
    // Where the write starts. The file is emptied first, so every origin gives its start.
    QB_NESTED_ENUM(SeekOrigin, int, Begin = 0, Current = 1, End = 2)

    // The application's persistent data folder.
    static const std::string& DataPath();

    // A file exists at `path`. Web player: false.
    static bool FileExists(std::string_view path);
    // Creates the folder holding the file path `path` with its missing parents: a/b/c.txt makes a/b, a/b makes a.
    // True when that folder exists afterwards. Web player and consoles: nothing, false.
    static bool CreateDirectory(std::string_view path);

    // Reads the whole file. True when it gave at least one byte; `content` is a new array, or null when the file
    // could not be read (logged). Web player and consoles: null, false.
    static bool LoadFile(std::string_view path, Engine::ByteArray& content);
    // The bytes as ASCII text (empty when nothing was read); true when the text is not empty.
    static bool LoadFile(std::string_view path, std::string& content);

    // Writes `content` to `path`/`fileName`, making the folder `path` first. True when the new file is on disk.
    // Web player: the seek forms log "System.IO is forbidden in webplayer application"; every form writes nothing
    // there nor on consoles and answers false.
    static bool SaveFile(std::string_view path, std::string_view fileName, const Engine::ByteArray& content);
    static bool SaveFile(std::string_view path, std::string_view fileName, const Engine::ByteArray& content,
                         SeekOrigin seek);
    // Text in ASCII.
    static bool SaveFile(std::string_view path, std::string_view fileName, std::string_view content);
    // Text in UTF-8 (no byte-order mark).
    static bool SaveFile(std::string_view path, std::string_view fileName, std::string_view content, SeekOrigin seek);

    // Deletes the file when it exists; a missing file is no error. True when no file is left. Web player and
    // consoles: nothing, false.
    static bool DeleteFile(std::string_view path);
    // Moves an existing file onto `destFileName` (replacing a file there). False for a missing source, on the web
    // player and on consoles.
    static bool RenameFile(std::string_view sourceFileName, std::string_view destFileName);
    // Copies every file of `sourceDirName` into `destDirName` (made when missing) under its own name, replacing
    // files there; with `copySubDirs`, sub-folders too. A missing source logs "Source directory does not exist or
    // could not be found: " and the path. True when everything was copied. Web player: nothing, false.
    static bool CopyDirectory(std::string_view sourceDirName, std::string_view destDirName, bool copySubDirs);
    // Copies the file into `destDirName` (made when missing) under its own name. A missing source logs "Source file
    // does not exist or could not be found: " and the path. Web player: nothing, false.
    static bool CopyFile(std::string_view sourceFileName, std::string_view destDirName);

    // The files of `path` whose names match `searchPattern` ('*' and '?'), in name order: their paths, and one
    // ASCII text each when at least one matched. A missing folder is created and both results stay empty.
    static void LoadAllFiles(std::string_view path, std::string_view searchPattern, std::vector<std::string>& content);
    static void LoadAllFiles(std::string_view path, std::string_view searchPattern, std::vector<std::string>& content,
                             std::vector<std::string>& filespaths);
    // The bytes of each matching file in name order; empty when the folder is missing or nothing matches.
    static void LoadAllFiles(std::string_view path, std::string_view searchPattern,
                             std::vector<Engine::ByteArray>& contents);
    // The matching file paths; a missing folder is created and the result stays empty.
    static void GetFilePathes(std::string_view path, std::string_view searchPattern,
                              std::vector<std::string>& filespaths);

    // Logs the web player's file error "System.IO is forbidden in webplayer application" under "Error".
    static void DisplayWarning();
};

} // namespace QBTools
