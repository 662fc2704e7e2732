#pragma once
// DownloaderTool: HTTP downloads of sprites, images re-encoded as JPEG, texts, JSON documents and files, and the
// extension-to-MIME table. The game does not use it.
//
// Every transfer is a Persistent routine of CoroutineManager (no owner, no completion callback): it survives scene
// loads, never blocks the frame (WebRequest), and calls back on the main thread. A request succeeds only when the
// client reports success; every other outcome (no connection, an HTTP error, a body cut short, bytes that do not
// decode) reaches the error callback with the client's error text. Empty callbacks are skipped. A callback that
// throws is logged and the other callbacks still run; the download's own state is settled before any callback
// runs, so a callback may request the same URL again.
//
// Sprites go through a process-wide cache by URL. While a caching download of a URL runs, the cache holds an empty
// entry for it and further requests for the URL join that download: when it completes, every joined success
// callback receives the same sprite, in request order. A cached sprite is served at once, inside the call, unless
// a refresh is forced. A failed download leaves no cache entry. The cache and the pending callbacks are guarded by
// one monitor; the download lock (IsDownloading) is held exactly while callbacks are pending.
//
// DownloadFile writes next to the output file and swaps the new file in only once it has fully arrived; the file
// it replaces is kept as "<guid>.backup" until validation passes and put back when it fails, when the transfer
// fails, or when the routine ends early (stopped, application quit, an exception). The output path must lie
// inside the persistent data folder.
//
// Main thread only (the cache queries may be called from any thread).

#include "engine/base/Array.h"
#include "engine/base/Delegate.h"
#include "engine/base/Enum.h"
#include "engine/io/WebRequest.h"
#include "engine/resources/Sprite.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace QBTools
{

class DownloaderTool
{
public:
    // File extensions, each carrying its MIME type text (GetMimeTypeTextFromEnum).
    QB_NESTED_ENUM(MimeTypes, int, ai = 0, aif, aifc, aiff, asc, atom, au, avi, bcpio, bin, bmp, cdf, cgm, cpio, cpt,
                   csh, css, dcr, dif, dir, djv, djvu, dll, dmg, dms, doc, dtd, dv, dvi, dxr, eps, etx, exe, ez, gif,
                   gram, grxml, gtar, hdf, hqx, htm, html, ice, ico, ics, ief, ifb, iges, igs, jnlp, jp2, jpe, jpeg,
                   jpg, js, kar, latex, lha, lzh, m3u, m4a, m4b, m4p, m4u, m4v, mac, man, mathml, me, mesh, mid, midi,
                   mif, mov, movie, mp2, mp3, mp4, mpe, mpeg, mpg, mpga, ms, msh, mxu, nc, oda, ogg, pbm, pct, pdb, pdf,
                   pgm, pgn, pic, pict, png, pnm, pnt, pntg, ppm, ppt, ps, qt, qti, qtif, ra, ram, ras, rdf, rgb, rm,
                   roff, rtf, rtx, sgm, sgml, sh, shar, silo, sit, skd, skm, skp, skt, smi, smil, snd, so, spl, src,
                   sv4cpio, sv4crc, svg, swf, t, tar, tcl, tex, texi, texinfo, tif, tiff, tr, tsv, txt, ustar, vcd,
                   vrml, vxml, wav, wbmp, wbmxl, wml, wmlc, wmls, wmlsc, wrl, xbm, xht, xhtml, xls, xml, xpm, xsl, xslt,
                   xul, xwd, xyz, zip, heic, heif)

    // The default cap, in pixels, of the larger side of a compressed image.
    static constexpr int32_t c_MaxImageResolutionSize = 1920;

    using SpriteCallback = Engine::Delegate<void(const Engine::Ptr<Engine::Sprite>& sprite)>;
    using TextCallback = Engine::Delegate<void(const std::string& text)>;
    using BytesCallback = Engine::Delegate<void(const Engine::ByteArray& bytes)>;
    using DoneCallback = Engine::Delegate<void()>;
    using FileValidation = Engine::Delegate<bool(const std::string& content)>;

    // The image at `url` as a sprite covering the whole texture, pivot at the centre, through the cache (see the
    // file comment). `forceRefresh` drops a cached sprite and downloads again; `useCache` false does not store the
    // result (a sprite cached earlier is still served). The engine keeps texture pixels readable, so `nonReadable`
    // changes nothing.
    static void DownloadSprite(const std::string& url, bool forceRefresh, const SpriteCallback& onDownloadSuccessfull,
                               const TextCallback& onError, bool useCache = true, bool nonReadable = true);
    // The image at `path` (a URL), shrunk bilinearly to fit `maxImgResolution` pixels on its larger side when it is
    // larger, as JPEG bytes of quality 75. Always downloaded afresh and never cached; the sprite and texture it
    // receives are left as they are, since other requests of the URL may share them.
    static void DownloadAndCompressImage(const std::string& path, const BytesCallback& done, const TextCallback& error,
                                         int32_t maxImgResolution = c_MaxImageResolutionSize);
    // Empties the sprite cache and the pending callbacks (transfers that run complete without callbacks).
    static void ClearDownloadCache();

    // The reply body as text.
    static void DownloadText(const std::string& url, const TextCallback& onDownloaded, const TextCallback& onError);
    // The reply body decoded as a JSON string: a document that is not one string (an object, an array, a number) or
    // not JSON at all reaches `onError`. An exception of `onDownloaded` reaches `onError` too, with its message.
    static void DownloadJson(const std::string& url, const TextCallback& onDownloaded, const TextCallback& onError);
    // The reply body written to `outputPath` (see the file comment). `fileValidation`, when given, reads the new
    // file's text; false restores the previous file and `onError` receives "file validation failed". A body of more
    // than `maxBytes` decoded bytes fails the download (the previous file stays).
    static void DownloadFile(const std::string& url, const std::string& outputPath, const DoneCallback& onDownloaded,
                             const TextCallback& onError, const FileValidation& fileValidation = {},
                             uint64_t maxBytes = Engine::WebRequest::c_DefaultMaxFileBytes);

    // The MIME type of an extension given without its dot, in any case ("PNG" -> "image/png"); empty for anything
    // else (a leading dot, an unknown extension, an empty text).
    static std::string GetMimeTypeFromExtention(std::string_view extension);
    // The MIME type of a member; empty for a value that is no member.
    static std::string GetMimeTypeTextFromEnum(MimeTypes mimeType);

    // The size a width x height image gets under the cap: unchanged when neither side is above it; otherwise the
    // larger side becomes the cap and the other keeps the ratio (single precision, rounded half to even).
    static std::pair<int32_t, int32_t> CompressedSize(int32_t width, int32_t height, int32_t maxImgResolution);

    // The cache and the pending table.
    static Engine::Ptr<Engine::Sprite> CachedSprite(const std::string& url);
    static bool HasCacheEntry(const std::string& url);
    static bool IsPending(const std::string& url);
    // The download lock: held while callbacks are pending.
    static bool IsDownloading();

    static void ResetForTests();
};

} // namespace QBTools
