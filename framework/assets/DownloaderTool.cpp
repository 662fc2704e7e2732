#include "framework/assets/DownloaderTool.h"

#include "engine/base/Exception.h"
#include "engine/base/Mathf.h"
#include "engine/base/Text.h"
#include "engine/io/FileSystem.h"
#include "engine/io/WebRequest.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "framework/assets/CoroutineManager.h"

#include <nlohmann/json.hpp>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <random>
#include <unordered_map>
#include <vector>

namespace QBTools
{

namespace
{

using Mode = CoroutineManager::ERoutinePersistanceMode;

constexpr std::array<const char*, 172> c_MimeTexts = {
    "application/postscript",          // ai
    "audio/x-aiff",                    // aif
    "audio/x-aiff",                    // aifc
    "audio/x-aiff",                    // aiff
    "text/plain",                      // asc
    "application/atom+xml",            // atom
    "audio/basic",                     // au
    "video/x-msvideo",                 // avi
    "application/x-bcpio",             // bcpio
    "application/octet-stream",        // bin
    "image/bmp",                       // bmp
    "application/x-netcdf",            // cdf
    "image/cgm",                       // cgm
    "application/x-cpio",              // cpio
    "application/mac-compactpro",      // cpt
    "application/x-csh",               // csh
    "text/css",                        // css
    "application/x-director",          // dcr
    "video/x-dv",                      // dif
    "application/x-director",          // dir
    "image/vnd.djvu",                  // djv
    "image/vnd.djvu",                  // djvu
    "application/octet-stream",        // dll
    "application/octet-stream",        // dmg
    "application/octet-stream",        // dms
    "application/msword",              // doc
    "application/xml-dtd",             // dtd
    "video/x-dv",                      // dv
    "application/x-dvi",               // dvi
    "application/x-director",          // dxr
    "application/postscript",          // eps
    "text/x-setext",                   // etx
    "application/octet-stream",        // exe
    "application/andrew-inset",        // ez
    "image/gif",                       // gif
    "application/srgs",                // gram
    "application/srgs+xml",            // grxml
    "application/x-gtar",              // gtar
    "application/x-hdf",               // hdf
    "application/mac-binhex40",        // hqx
    "text/html",                       // htm
    "text/html",                       // html
    "x-conference/x-cooltalk",         // ice
    "image/x-icon",                    // ico
    "text/calendar",                   // ics
    "image/ief",                       // ief
    "text/calendar",                   // ifb
    "model/iges",                      // iges
    "model/iges",                      // igs
    "application/x-java-jnlp-file",    // jnlp
    "image/jp2",                       // jp2
    "image/jpeg",                      // jpe
    "image/jpeg",                      // jpeg
    "image/jpeg",                      // jpg
    "application/x-javascript",        // js
    "audio/midi",                      // kar
    "application/x-latex",             // latex
    "application/octet-stream",        // lha
    "application/octet-stream",        // lzh
    "audio/x-mpegurl",                 // m3u
    "audio/mp4a-latm",                 // m4a
    "audio/mp4a-latm",                 // m4b
    "audio/mp4a-latm",                 // m4p
    "video/vnd.mpegurl",               // m4u
    "video/x-m4v",                     // m4v
    "image/x-macpaint",                // mac
    "application/x-troff-man",         // man
    "application/mathml+xml",          // mathml
    "application/x-troff-me",          // me
    "model/mesh",                      // mesh
    "audio/midi",                      // mid
    "audio/midi",                      // midi
    "application/vnd.mif",             // mif
    "video/quicktime",                 // mov
    "video/x-sgi-movie",               // movie
    "audio/mpeg",                      // mp2
    "audio/mpeg",                      // mp3
    "video/mp4",                       // mp4
    "video/mpeg",                      // mpe
    "video/mpeg",                      // mpeg
    "video/mpeg",                      // mpg
    "audio/mpeg",                      // mpga
    "application/x-troff-ms",          // ms
    "model/mesh",                      // msh
    "video/vnd.mpegurl",               // mxu
    "application/x-netcdf",            // nc
    "application/oda",                 // oda
    "application/ogg",                 // ogg
    "image/x-portable-bitmap",         // pbm
    "image/pict",                      // pct
    "chemical/x-pdb",                  // pdb
    "application/pdf",                 // pdf
    "image/x-portable-graymap",        // pgm
    "application/x-chess-pgn",         // pgn
    "image/pict",                      // pic
    "image/pict",                      // pict
    "image/png",                       // png
    "image/x-portable-anymap",         // pnm
    "image/x-macpaint",                // pnt
    "image/x-macpaint",                // pntg
    "image/x-portable-pixmap",         // ppm
    "application/vnd.ms-powerpoint",   // ppt
    "application/postscript",          // ps
    "video/quicktime",                 // qt
    "image/x-quicktime",               // qti
    "image/x-quicktime",               // qtif
    "audio/x-pn-realaudio",            // ra
    "audio/x-pn-realaudio",            // ram
    "image/x-cmu-raster",              // ras
    "application/rdf+xml",             // rdf
    "image/x-rgb",                     // rgb
    "application/vnd.rn-realmedia",    // rm
    "application/x-troff",             // roff
    "text/rtf",                        // rtf
    "text/richtext",                   // rtx
    "text/sgml",                       // sgm
    "text/sgml",                       // sgml
    "application/x-sh",                // sh
    "application/x-shar",              // shar
    "model/mesh",                      // silo
    "application/x-stuffit",           // sit
    "application/x-koan",              // skd
    "application/x-koan",              // skm
    "application/x-koan",              // skp
    "application/x-koan",              // skt
    "application/smil",                // smi
    "application/smil",                // smil
    "audio/basic",                     // snd
    "application/octet-stream",        // so
    "application/x-futuresplash",      // spl
    "application/x-wais-source",       // src
    "application/x-sv4cpio",           // sv4cpio
    "application/x-sv4crc",            // sv4crc
    "image/svg+xml",                   // svg
    "application/x-shockwave-flash",   // swf
    "application/x-troff",             // t
    "application/x-tar",               // tar
    "application/x-tcl",               // tcl
    "application/x-tex",               // tex
    "application/x-texinfo",           // texi
    "application/x-texinfo",           // texinfo
    "image/tiff",                      // tif
    "image/tiff",                      // tiff
    "application/x-troff",             // tr
    "text/tab-separated-values",       // tsv
    "text/plain",                      // txt
    "application/x-ustar",             // ustar
    "application/x-cdlink",            // vcd
    "model/vrml",                      // vrml
    "application/voicexml+xml",        // vxml
    "audio/x-wav",                     // wav
    "image/vnd.wap.wbmp",              // wbmp
    "application/vnd.wap.wbxml",       // wbmxl
    "text/vnd.wap.wml",                // wml
    "application/vnd.wap.wmlc",        // wmlc
    "text/vnd.wap.wmlscript",          // wmls
    "application/vnd.wap.wmlscriptc",  // wmlsc
    "model/vrml",                      // wrl
    "image/x-xbitmap",                 // xbm
    "application/xhtml+xml",           // xht
    "application/xhtml+xml",           // xhtml
    "application/vnd.ms-excel",        // xls
    "application/xml",                 // xml
    "image/x-xpixmap",                 // xpm
    "application/xml",                 // xsl
    "application/xslt+xml",            // xslt
    "application/vnd.mozilla.xul+xml", // xul
    "image/x-xwindowdump",             // xwd
    "chemical/x-xyz",                  // xyz
    "application/zip",                 // zip
    "image/heic",                      // heic
    "image/heif",                      // heif
};

struct DownloaderState
{
    // The monitor of the sprite cache: guards the three tables and the download lock.
    std::mutex monitor;
    std::unordered_map<std::string, Engine::Ptr<Engine::Sprite>> urlToSprite;
    std::unordered_map<std::string, std::vector<DownloaderTool::SpriteCallback>> urlToSuccessActions;
    std::unordered_map<std::string, std::vector<DownloaderTool::TextCallback>> urlToErrorActions;
    bool downloadLocked = false;
};

DownloaderState& State()
{
    static DownloaderState state;
    return state;
}

// Holds the monitor for one step; on the way out the download lock is brought in line with the pending table, so
// it is taken and released exactly once per busy period on every path, exceptions included.
class Monitor
{
public:
    Monitor() : m_Lock(State().monitor) {}
    ~Monitor() { State().downloadLocked = !State().urlToSuccessActions.empty(); }
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

private:
    std::lock_guard<std::mutex> m_Lock;
};

template <class Callback, class Arg>
void CallEach(const std::vector<Callback>& callbacks, const Arg& arg)
{
    for (const Callback& callback : callbacks)
    {
        if (!callback) continue;
        try
        {
            callback(arg);
        }
        catch (const std::exception& e)
        {
            Engine::Console::LogException(e);
        }
    }
}

template <class List>
List Take(std::unordered_map<std::string, List>& table, const std::string& url)
{
    List taken;
    if (const auto it = table.find(url); it != table.end())
    {
        taken = std::move(it->second);
        table.erase(it);
    }
    return taken;
}

constexpr const char* c_NoHost = "DownloaderTool: downloads need a running player (no routine host)";

bool StartTransfer(Engine::Routine routine)
{
    return !CoroutineManager::StartRoutine(std::move(routine), {}, nullptr, Mode::Persistent).IsNone();
}

// Every callback waiting for the URL receives the error; an empty cache entry of the URL goes with them.
// NOTE: callbacks (and what they own) are never destroyed under the monitor: a destructor that calls the downloader
// would take it again. Each step moves what it drops into locals declared before the monitor, so they go after it.
void FailSprite(const std::string& url, const std::string& error)
{
    std::vector<DownloaderTool::TextCallback> errors;
    std::vector<DownloaderTool::SpriteCallback> dropped;
    {
        const Monitor monitor;
        DownloaderState& s = State();
        errors = Take(s.urlToErrorActions, url);
        dropped = Take(s.urlToSuccessActions, url);
        if (const auto it = s.urlToSprite.find(url); it != s.urlToSprite.end() && it->second.IsNull())
            s.urlToSprite.erase(it);
    }
    CallEach(errors, error);
}

void ServeSprite(const std::string& url, bool useCache, const Engine::Ptr<Engine::Sprite>& sprite)
{
    std::vector<DownloaderTool::SpriteCallback> successes;
    std::vector<DownloaderTool::TextCallback> dropped;
    Engine::Ptr<Engine::Sprite> replaced;
    {
        const Monitor monitor;
        DownloaderState& s = State();
        successes = Take(s.urlToSuccessActions, url);
        dropped = Take(s.urlToErrorActions, url);
        if (useCache)
        {
            Engine::Ptr<Engine::Sprite>& cached = s.urlToSprite[url];
            replaced = std::move(cached);
            cached = sprite;
        }
    }
    CallEach(successes, sprite);
}

// Settles the URL when the transfer ends without an answer (stopped, application quit).
struct SpriteTransfer
{
    std::string url;
    bool answered = false;
    ~SpriteTransfer()
    {
        if (!answered) FailSprite(url, "Download stopped before it completed");
    }
};

Engine::Routine DownloadSpriteInternal(std::string url, bool useCache)
{
    SpriteTransfer transfer{url};
    const Engine::Ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url);
    while (!request->IsDone())
        co_await Engine::NextFrame{};
    std::string error = request->Error();
    Engine::Ptr<Engine::Texture2D> texture;
    if (request->Succeeded()) texture = Engine::Texture2D::Decode("", request->Text(), error);
    transfer.answered = true;
    if (!texture)
    {
        FailSprite(url, error);
        co_return;
    }
    const Engine::Ptr<Engine::Sprite> sprite = Engine::Sprite::Create(
        texture, Engine::Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())),
        Engine::Vector2(0.5f, 0.5f));
    ServeSprite(url, useCache, sprite);
}

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The texture at the given size as JPEG bytes; empty when it cannot be encoded. Works on copies of the pixels.
Engine::ByteArray CompressTexture(const Engine::Texture2D& texture, int32_t width, int32_t height)
{
    const std::vector<uint8_t>& source = texture.Pixels();
    std::vector<uint8_t> resized;
    const uint8_t* pixels = source.data();
    if (width != texture.Width() || height != texture.Height())
    {
        resized.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        const int ok = stbir_resize_uint8_generic(source.data(), texture.Width(), texture.Height(), 0, resized.data(),
                                                  width, height, 0, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                                                  STBIR_COLORSPACE_LINEAR, nullptr);
        if (!ok) return Engine::ByteArray();
        pixels = resized.data();
    }
    std::vector<uint8_t> jpeg;
    if (!stbi_write_jpg_to_func(&AppendBytes, &jpeg, width, height, 4, pixels, 75)) return Engine::ByteArray();
    return Engine::ByteArray(std::move(jpeg));
}

Engine::Routine DownloadTextInternal(std::string url, DownloaderTool::TextCallback onDownloaded,
                                     DownloaderTool::TextCallback onError)
{
    const Engine::Ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url);
    while (!request->IsDone())
        co_await Engine::NextFrame{};
    if (!request->Succeeded())
    {
        if (onError) onError(request->Error());
        co_return;
    }
    if (!onDownloaded) co_return;
    std::string failure;
    try
    {
        onDownloaded(request->Text());
    }
    catch (const std::exception& e)
    {
        failure = Engine::ExceptionMessage(e);
    }
    if (!failure.empty() && onError) onError(failure);
}

template <class T>
Engine::Routine DownloadJsonInternal(std::string url, Engine::Delegate<void(const T&)> onDownloaded,
                                     DownloaderTool::TextCallback onError)
{
    const Engine::Ptr<Engine::WebRequest> request = Engine::WebRequest::Get(url);
    while (!request->IsDone())
        co_await Engine::NextFrame{};
    if (!request->Succeeded())
    {
        if (onError) onError(request->Error());
        co_return;
    }
    std::string failure;
    try
    {
        const T value = nlohmann::json::parse(request->Text()).get<T>();
        if (onDownloaded) onDownloaded(value);
    }
    catch (const std::exception& e)
    {
        failure = Engine::ExceptionMessage(e);
        if (failure.empty()) failure = "the reply is not the JSON document expected";
    }
    if (!failure.empty() && onError) onError(failure);
}

// A new GUID in its 36-character hyphenated lower-case form (random, version 4).
std::string NewGuid()
{
    static std::mt19937_64 generator{std::random_device{}()};
    uint64_t high = generator();
    uint64_t low = generator();
    high = (high & ~0xF000ull) | 0x4000ull;
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

// The replacement of one output file: the body arrives in a file of its own, is swapped in whole, and the file
// it replaces waits as "<guid>.backup" until the download is accepted. Unless committed, the destructor puts
// everything back as it was, whatever ended the routine. Every step stays inside the persistent data folder, links
// resolved.
class FileReplacement
{
public:
    explicit FileReplacement(std::string outputPath)
        : m_Output(std::move(outputPath)), m_Root(Engine::Application::PersistentDataPath())
    {
        const std::string folder = Engine::FileSystem::ParentPath(m_Output);
        const std::string guid = NewGuid();
        m_Backup = Engine::FileSystem::Join(folder, guid + ".backup");
        m_Partial = Engine::FileSystem::Join(folder, guid + ".part");
    }
    ~FileReplacement() { Revert(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::string& PartialPath() const { return m_Partial; }
    const std::string& Root() const { return m_Root; }

    bool PrepareFolder(std::string& error) const
    {
        return Engine::FileSystem::CreateDirectories(Engine::FileSystem::ParentPath(m_Output), &error, m_Root);
    }

    // The new file takes the output's place. The old one is linked as the backup first, so the output path always
    // holds a whole file.
    bool Install(std::string& error)
    {
        if (Engine::FileSystem::IsFile(m_Output))
        {
            if (!Engine::FileSystem::Link(m_Output, m_Backup, nullptr, m_Root) && !CopyToBackup(error)) return false;
            m_UseBackup = true;
        }
        // A rename whose folder flush failed has still happened: the partial file is gone then.
        const bool renamed = Engine::FileSystem::Rename(m_Partial, m_Output, &error, m_Root);
        m_Installed = renamed || !Engine::FileSystem::Exists(m_Partial);
        return renamed;
    }

    void Commit()
    {
        m_Done = true;
        if (!m_UseBackup) return;
        std::string error;
        if (!Engine::FileSystem::RemoveFile(m_Backup, &error, m_Root))
            Engine::Console::LogError("DownloaderTool: the previous file is left as '" + m_Backup + "' (" + error +
                                      ")");
    }

    // The previous file back at the output path, or no file when there was none.
    void Revert()
    {
        if (m_Done) return;
        m_Done = true;
        Engine::FileSystem::RemoveFile(m_Partial, nullptr, m_Root);
        std::string error;
        if (m_UseBackup && m_Installed)
        {
            if (!Engine::FileSystem::Rename(m_Backup, m_Output, &error, m_Root) && Engine::FileSystem::Exists(m_Backup))
                Engine::Console::LogError("DownloaderTool: the previous '" + m_Output + "' could not be put back (" +
                                          error + "); it is kept as '" + m_Backup + "'");
        }
        // Not installed: the output is still the previous file, and the backup only a second name or a copy of it
        // (renaming one link of a file onto another link of it does nothing).
        else if (m_UseBackup && !Engine::FileSystem::RemoveFile(m_Backup, &error, m_Root))
            Engine::Console::LogError("DownloaderTool: a copy of the previous file is left as '" + m_Backup + "' (" +
                                      error + ")");
        else if (!m_UseBackup && m_Installed)
            Engine::FileSystem::RemoveFile(m_Output, nullptr, m_Root);
    }

private:
    bool CopyToBackup(std::string& error) const
    {
        const std::optional<std::string> bytes = Engine::FileSystem::ReadFile(m_Output, &error);
        return bytes && Engine::FileSystem::WriteFileAtomic(m_Backup, *bytes, &error, m_Root);
    }

    std::string m_Output;
    std::string m_Root;
    std::string m_Backup;
    std::string m_Partial;
    bool m_UseBackup = false;
    bool m_Installed = false;
    bool m_Done = false;
};

Engine::Routine DownloadFileInternal(std::string url, std::string outputPath, DownloaderTool::DoneCallback onDownloaded,
                                     DownloaderTool::TextCallback onError, DownloaderTool::FileValidation validation,
                                     uint64_t maxBytes)
{
    FileReplacement replacement(outputPath);
    std::string error;
    if (!replacement.PrepareFolder(error))
    {
        replacement.Revert();
        if (onError) onError(error);
        co_return;
    }
    Engine::WebRequest::Options options = Engine::WebRequest::DefaultOptions();
    options.maxBodyBytes = maxBytes;
    options.fileRoot = replacement.Root();
    const Engine::Ptr<Engine::WebRequest> request =
        Engine::WebRequest::GetToFile(url, replacement.PartialPath(), options);
    while (!request->IsDone())
        co_await Engine::NextFrame{};
    if (!request->Succeeded() || !replacement.Install(error))
    {
        replacement.Revert();
        if (onError) onError(request->Succeeded() ? error : request->Error());
        co_return;
    }
    if (validation)
    {
        const std::string content = Engine::FileSystem::ReadFile(outputPath).value_or(std::string());
        if (!validation(content))
        {
            replacement.Revert();
            if (onError) onError("file validation failed");
            co_return;
        }
    }
    replacement.Commit();
    if (onDownloaded) onDownloaded();
}

} // namespace

void DownloaderTool::DownloadSprite(const std::string& url, bool forceRefresh,
                                    const SpriteCallback& onDownloadSuccessfull, const TextCallback& onError,
                                    bool useCache, bool nonReadable)
{
    (void)nonReadable;
    Engine::Ptr<Engine::Sprite> served;
    Engine::Ptr<Engine::Sprite> dropped; // released after the monitor (see FailSprite)
    bool start = false;
    {
        const Monitor monitor;
        DownloaderState& s = State();
        const auto cached = s.urlToSprite.find(url);
        const auto pending = s.urlToSuccessActions.find(url);
        const bool running = pending != s.urlToSuccessActions.end() && !pending->second.empty();
        if (cached != s.urlToSprite.end() && !forceRefresh && running)
        {
            pending->second.push_back(onDownloadSuccessfull);
            s.urlToErrorActions[url].push_back(onError);
        }
        else if (cached != s.urlToSprite.end() && !forceRefresh && cached->second)
            served = cached->second;
        else
        {
            // An entry without a sprite here belongs to a transfer that no longer runs.
            if (cached != s.urlToSprite.end())
            {
                dropped = std::move(cached->second);
                s.urlToSprite.erase(cached);
            }
            s.urlToSuccessActions[url].push_back(onDownloadSuccessfull);
            s.urlToErrorActions[url].push_back(onError);
            if (useCache) s.urlToSprite[url] = nullptr;
            start = true;
        }
    }
    if (served)
    {
        CallEach(std::vector<SpriteCallback>{onDownloadSuccessfull}, served);
        return;
    }
    if (start && !StartTransfer(DownloadSpriteInternal(url, useCache))) FailSprite(url, c_NoHost);
}

std::pair<int32_t, int32_t> DownloaderTool::CompressedSize(int32_t width, int32_t height, int32_t maxImgResolution)
{
    const int32_t cap = std::max(maxImgResolution, 1);
    if ((width <= cap && height <= cap) || width <= 0 || height <= 0) return {width, height};
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (width < height) return {std::max(Engine::Mathf::RoundToInt(ratio * static_cast<float>(cap)), 1), cap};
    return {cap, std::max(Engine::Mathf::RoundToInt(static_cast<float>(cap) / ratio), 1)};
}

void DownloaderTool::DownloadAndCompressImage(const std::string& path, const BytesCallback& done,
                                              const TextCallback& error, int32_t maxImgResolution)
{
    DownloadSprite(
        path, true,
        [done, error, maxImgResolution](const Engine::Ptr<Engine::Sprite>& sprite)
        {
            if (!done) return;
            const Engine::Texture2D& texture = *sprite->Texture();
            const auto [width, height] = CompressedSize(texture.Width(), texture.Height(), maxImgResolution);
            const Engine::ByteArray jpeg = CompressTexture(texture, width, height);
            if (jpeg.Length() == 0)
            {
                if (error) error("the image could not be encoded as JPEG");
                return;
            }
            done(jpeg);
        },
        [error](const std::string& message)
        {
            if (error) error(message);
        },
        false, false);
}

void DownloaderTool::ClearDownloadCache()
{
    // Emptied under the monitor, destroyed after it (see FailSprite).
    decltype(DownloaderState::urlToSprite) sprites;
    decltype(DownloaderState::urlToSuccessActions) successes;
    decltype(DownloaderState::urlToErrorActions) errors;
    const Monitor monitor;
    DownloaderState& s = State();
    sprites.swap(s.urlToSprite);
    successes.swap(s.urlToSuccessActions);
    errors.swap(s.urlToErrorActions);
}

void DownloaderTool::DownloadText(const std::string& url, const TextCallback& onDownloaded, const TextCallback& onError)
{
    if (!StartTransfer(DownloadTextInternal(url, onDownloaded, onError)) && onError) onError(c_NoHost);
}

void DownloaderTool::DownloadJson(const std::string& url, const TextCallback& onDownloaded, const TextCallback& onError)
{
    const Engine::Delegate<void(const std::string&)> typed = onDownloaded;
    if (!StartTransfer(DownloadJsonInternal<std::string>(url, typed, onError)) && onError) onError(c_NoHost);
}

void DownloaderTool::DownloadFile(const std::string& url, const std::string& outputPath,
                                  const DoneCallback& onDownloaded, const TextCallback& onError,
                                  const FileValidation& fileValidation, uint64_t maxBytes)
{
    // As every file the system writes: inside the persistent data folder only.
    if (!Engine::FileSystem::IsInside(Engine::Application::PersistentDataPath(), outputPath) ||
        Engine::FileSystem::NormalizePath(outputPath) ==
            Engine::FileSystem::NormalizePath(Engine::Application::PersistentDataPath()))
    {
        if (onError) onError("DownloadFile refused - '" + outputPath + "' is not a file of the persistent data folder");
        return;
    }
    if (!StartTransfer(DownloadFileInternal(url, outputPath, onDownloaded, onError, fileValidation, maxBytes)) &&
        onError)
        onError(c_NoHost);
}

std::string DownloaderTool::GetMimeTypeFromExtention(std::string_view extension)
{
    const Engine::EnumMember* member =
        Engine::EnumInfoOf<MimeTypes>().FindByName(Engine::Text::ToLowerInvariant(extension), false);
    if (!member) return {};
    return GetMimeTypeTextFromEnum(static_cast<MimeTypes>(member->value));
}

std::string DownloaderTool::GetMimeTypeTextFromEnum(MimeTypes mimeType)
{
    const auto index = static_cast<size_t>(static_cast<int>(mimeType));
    return index < c_MimeTexts.size() ? c_MimeTexts[index] : std::string();
}

Engine::Ptr<Engine::Sprite> DownloaderTool::CachedSprite(const std::string& url)
{
    const Monitor monitor;
    const auto it = State().urlToSprite.find(url);
    return it == State().urlToSprite.end() ? nullptr : it->second;
}

bool DownloaderTool::HasCacheEntry(const std::string& url)
{
    const Monitor monitor;
    return State().urlToSprite.contains(url);
}

bool DownloaderTool::IsPending(const std::string& url)
{
    const Monitor monitor;
    return State().urlToSuccessActions.contains(url);
}

bool DownloaderTool::IsDownloading()
{
    const Monitor monitor;
    return State().downloadLocked;
}

void DownloaderTool::ResetForTests()
{
    ClearDownloadCache();
}

} // namespace QBTools
