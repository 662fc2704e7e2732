// A save file of any content in each output mode: it loads or is kept aside and rebuilt, and the file on disk always
// loads afterwards.

#include "engine/io/FileSystem.h"
#include "framework/data/files/IO.h"
#include "framework/data/saves/SaveFile.h"
#include "fuzz/FuzzSupport.h"

using QBTools::SaveFile;

namespace
{
std::shared_ptr<SaveFile> Make(SaveFile::EOutputMode mode)
{
    auto save = Engine::New<SaveFile>("Fuzz", mode, 2);
    save->AddPatternEntry("Int", 1);
    save->AddPatternEntry("Text", "x", 1);
    save->AddPatternEntry("Table", Engine::Hashtable{{"k", 1.5f}});
    // The XML form has no list.
    if (mode != SaveFile::EOutputMode::Xml) save->AddPatternEntry("List", Engine::ArrayList{1, 2});
    return save;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    if (size == 0) return 0;
    const auto mode = static_cast<SaveFile::EOutputMode>(data[0] % 3);
    auto save = Make(mode);
    const std::string path = save->GetFilePath(true);
    Engine::FileSystem::CreateDirectories(save->GetFilePath(false));
    Engine::FileSystem::WriteFileAtomic(path, QuorvaneFuzz::Text(data + 1, size - 1));
    save->Initialize();
    save->GetValue<int>("Int");
    save->GetValue<Engine::Hashtable>("Table");
    save->SetValue("Int", 2);
    save->WriteSave();
    QuorvaneFuzz::Check(!save->IsDirty());

    // What is on disk now loads as it is: nothing to merge, nothing to rewrite.
    auto again = Make(mode);
    again->Initialize();
    QuorvaneFuzz::Check(!again->IsDirty() && again->GetValue<int>("Int") == 2);
    return 0;
}
