// A language table on any bytes: loaded or refused, never a crash; the texts it holds shape for right-to-left display.

#include "engine/runtime/Application.h"
#include "engine/base/Text.h"
#include "engine/io/FileSystem.h"
#include "framework/data/localization/Localization.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    static const std::string content = []
    {
        const std::string dir = QuorvaneFuzz::TemporaryFolder("content");
        Engine::FileSystem::CreateDirectories(dir + "/Resources/Localization");
        Engine::Application::SetContentPath(dir);
        return dir;
    }();
    Engine::FileSystem::WriteFileAtomic(content + "/Resources/Localization/Fuzz.xml", QuorvaneFuzz::Text(data, size));
    QBTools::Localization::ResetForTests();
    if (QBTools::Localization::LoadLanguage("Fuzz"))
        QBTools::Localization::GetLocalizedText("Language");
    QBTools::Localization::TransformArabicString(Engine::Text::Utf8ToUtf16(QuorvaneFuzz::Text(data, size)), false);
    return 0;
}
