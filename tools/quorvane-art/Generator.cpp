/*
 * Gathers the entries of the art and sound sets, adds a manifest for each set, and writes the
 * chosen files to disk on several threads. Each entry carries its path, description, cost and a
 * make function that returns the bytes. Generate filters the list, sorts it by cost and lets the
 * workers take entries from a shared counter, while a mutex guards the result they fill. A file
 * that fails adds an error line and the others still go on.
 */
#include "tools/quorvane-art/Generator.h"

#include "tools/quorvane-art/ArtSet.h"
#include "tools/quorvane-art/SoundSet.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace QuorvaneArt
{

namespace
{

std::string Manifest(const std::vector<OutputFile>& files, const std::string& folder, const std::string& title,
                     const std::string& intro)
{
    // One section per folder, folders in the order they first appear, files in set order within each.
    std::vector<std::string> dirs;
    std::vector<std::vector<const OutputFile*>> entries;
    for (const OutputFile& f : files)
    {
        // rfind with position 0 tests for a prefix only. The size test keeps size() - 3 from
        // wrapping round on a very short path.
        if (f.path.rfind(folder, 0) != 0 || f.path.size() < 3 || f.path.substr(f.path.size() - 3) == ".md") continue;
        // For "Art/UI/Flags/French.png" and folder "Art/", rel is "UI/Flags/French.png" and dir is
        // "UI/Flags"; a file directly in the folder gets an empty dir.
        const std::string rel = f.path.substr(folder.size());
        const size_t slash = rel.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : rel.substr(0, slash);
        const auto it = std::find(dirs.begin(), dirs.end(), dir);
        if (it == dirs.end())
        {
            dirs.push_back(dir);
            entries.emplace_back();
        }
        entries[static_cast<size_t>(std::find(dirs.begin(), dirs.end(), dir) - dirs.begin())].push_back(&f);
    }
    std::string out = "# " + title + "\n\n" + intro + "\n";
    for (size_t d = 0; d < dirs.size(); ++d)
    {
        out += "\n## " + folder + dirs[d] + "\n\n";
        for (const OutputFile* f : entries[d])
            out += "- `" + f->path.substr(f->path.rfind('/') + 1) + "`: " + f->description + "\n";
    }
    return out;
}

} // namespace

std::vector<std::string> GeneratedFolders()
{
    return {"Art", "Sound"};
}

std::vector<OutputFile> AllFiles()
{
    std::vector<OutputFile> files;
    AddArtFiles(files);
    AddSoundFiles(files);
    // The manifests list this copy, taken before they are added. Their lambdas hold it by value
    // because they run after this function has returned.
    const std::vector<OutputFile> listed = files;
    files.push_back({"Art/README.md", "manifest of the pictures", 0.0,
                     [listed]() { return Manifest(listed, "Art/", "Generated art", ArtManifestIntro()); }});
    files.push_back({"Sound/README.md", "manifest of the sounds", 0.0,
                     [listed]()
                     {
                         return Manifest(listed, "Sound/", "Generated sounds",
                                         "Placeholder clips made by tools/quorvane-art: one at every path the game's "
                                         "sound catalogue registers, as 16-bit mono PCM WAV at 44.1 kHz, faded in "
                                         "and out, except the music loop, an Ogg Vorbis file whose end joins its "
                                         "start. Load them by path without extension.\n");
                     }});
    return files;
}

GenerateResult Generate(const std::string& root, int jobs, const std::vector<std::string>& filters)
{
    std::vector<OutputFile> files = AllFiles();
    if (!filters.empty())
    {
        std::erase_if(files,
                      [&filters](const OutputFile& f)
                      {
                          return std::none_of(filters.begin(), filters.end(),
                                              [&f](const std::string& p) { return f.path.rfind(p, 0) == 0; });
                      });
    }
    // The costly files start first so the threads end together.
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, so entries of equal cost keep their set order.
    std::stable_sort(order.begin(), order.end(),
                     [&files](size_t a, size_t b) { return files[a].cost > files[b].cost; });

    GenerateResult result;
    std::mutex lock;
    std::atomic<size_t> next{0};
    const auto work = [&]()
    {
        // next++ gives each index to one worker only, and files and order are just read here, so
        // this part needs no lock.
        for (size_t k = next++; k < order.size(); k = next++)
        {
            const OutputFile& f = files[order[k]];
            std::string error;
            std::string bytes;
            try
            {
                bytes = f.make();
            }
            catch (const std::exception& e)
            {
                error = f.path + ": " + e.what();
            }
            if (error.empty() && bytes.empty()) error = f.path + ": made no bytes";
            if (error.empty())
            {
                const std::filesystem::path target = std::filesystem::path(root) / f.path;
                std::error_code ec;
                // A failure is not tested here: the stream then cannot open, and the check after
                // close reports it.
                std::filesystem::create_directories(target.parent_path(), ec);
                std::ofstream out(target, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                // Closing flushes the buffer, so a late write failure also shows in the stream
                // state tested next.
                out.close();
                if (!out) error = target.string() + ": cannot write";
            }
            const std::lock_guard<std::mutex> guard(lock);
            if (!error.empty())
            {
                result.ok = false;
                result.errors.push_back(error);
            }
            else
            {
                ++result.files;
                result.bytes += bytes.size();
            }
        }
    };
    // The calling thread is one of the workers, so 4 threads means starting 3. jobs of 0 or less
    // still gives 1, and no more threads run than there are files.
    const int threads = std::max(1, std::min(jobs, static_cast<int>(files.size())));
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    // Errors arrive in the order the threads finish; sorting makes the report repeatable.
    std::sort(result.errors.begin(), result.errors.end());
    return result;
}

} // namespace QuorvaneArt
