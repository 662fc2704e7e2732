// quorvane-pack: writes the asset-package file of a package folder, or lists the entries of a package file.
//
//   quorvane-pack pack <package-name> <source-folder> <output-file> [--scene <relative-path>]...
//   quorvane-pack list <package-file>
//
// Every file below the source folder becomes an asset stored as "assets/bundlesources/<package-name>/<relative
// path>" (lower case); the files named with --scene become the package's scenes. The loaders find package P as
// "<streaming-assets folder>/Bundles/P".

#include "engine/resources/AssetPackageFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: quorvane-pack pack <package-name> <source-folder> <output-file> "
                         "[--scene <relative-path>]...\n"
                         "       quorvane-pack list <package-file>\n");
    return 2;
}

int Pack(const std::vector<std::string>& args)
{
    if (args.size() < 5) return Usage();
    std::vector<std::string> scenes;
    for (size_t i = 5; i < args.size(); ++i)
    {
        if (args[i] != "--scene" || i + 1 >= args.size()) return Usage();
        scenes.push_back(args[++i]);
    }
    Engine::AssetPackageWriter writer;
    std::string error;
    if (!writer.AddFolder(args[3], "Assets/BundleSources/" + args[2], scenes, error) ||
        !writer.WriteFile(args[4], error))
    {
        std::fprintf(stderr, "quorvane-pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu assets, %zu scenes\n", args[4].c_str(), writer.AssetCount(), writer.SceneCount());
    return 0;
}

int List(const std::vector<std::string>& args)
{
    if (args.size() != 3) return Usage();
    std::string error;
    const Engine::Ptr<Engine::AssetPackageFile> package = Engine::AssetPackageFile::FromFile(args[2], error);
    if (!package)
    {
        std::fprintf(stderr, "quorvane-pack: '%s' refused - %s\n", args[2].c_str(), error.c_str());
        return 1;
    }
    for (const std::string& path : package->GetAllAssetNames())
        std::printf("asset %s (%zu bytes)\n", path.c_str(), package->Blob(path)->size());
    for (const std::string& path : package->GetAllScenePaths())
        std::printf("scene %s (%zu bytes)\n", path.c_str(), package->Blob(path)->size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() >= 2 && args[1] == "pack") return Pack(args);
    if (args.size() >= 2 && args[1] == "list") return List(args);
    return Usage();
}
