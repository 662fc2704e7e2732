/*
 * Topic choices are kept as 1 or 0 in one shared save file, which is created on demand and
 * outlives the registry object. Initialize makes the first registry the instance, declares the
 * keys and then initialises the file. Until that has happened the static topic calls find no
 * "News" key, so they neither read nor write. Shutdown drops the instance but leaves the file in
 * its slot for a later registry.
 */
#include "game/app/QBFirebase.h"

#include "framework/core/CheatActivator.h"
#include "framework/core/QBLog.h"

namespace VUDaza
{

using QBTools::SaveFile;

namespace
{

Engine::Ptr<SaveFile>& SaveSlot()
{
    static Engine::Ptr<SaveFile> save;
    return save;
}

constexpr const char* c_News = "News";
constexpr const char* c_Cheat = "Cheat";

// The file has keys once a registry has declared them and built it.
bool SaveReady()
{
    // Looks at the slot directly, because s_SaveFile() would create the file just by being asked.
    const Engine::Ptr<SaveFile>& save = SaveSlot();
    return save && save->SaveTable() && save->SaveTable().ContainsKey(c_News);
}

// Initialize and Shutdown both build their delegate here, so that Remove is given the same object
// and method as Add.
Engine::Delegate<void()> CheatHandler(QBFirebase& registry)
{
    return Engine::Delegate<void()>::Bind(&registry, &QBFirebase::OnCheatActivated);
}

} // namespace

Engine::Ptr<QBFirebase>& QBFirebase::s_Instance()
{
    static Engine::Ptr<QBFirebase> instance;
    return instance;
}

const Engine::Ptr<SaveFile>& QBFirebase::s_SaveFile()
{
    Engine::Ptr<SaveFile>& save = SaveSlot();
    if (!save) save = Engine::New<SaveFile>(c_SaveName, SaveFile::EOutputMode::Json, c_FileRevision);
    return save;
}

void QBFirebase::RegisterTopic(bool on, ETopic topic)
{
    // Count has no key of its own, so it must become News before its name is used as one.
    if (topic == ETopic::Count) topic = ETopic::News;
    RegisterTopic(Engine::EnumName(topic), on, true);
}

void QBFirebase::RegisterTopic(std::string_view topic, bool on, bool save)
{
    QBTools::QBLog::Log(c_Tag, "RegisterTopic - topic: " + std::string(topic) + " - b: " + (on ? "True" : "False") +
                                   " - save: " + (save ? "True" : "False"));
    if (!save || !SaveReady()) return;
    const Engine::Ptr<SaveFile>& file = s_SaveFile();
    file->SetValue(std::string(topic), on ? 1 : 0);
    file->WriteSave();
}

bool QBFirebase::IsTopicRegistered(ETopic topic)
{
    if (!SaveReady()) return false;
    return s_SaveFile()->GetValue<int>(Engine::EnumName(topic)) != 0;
}

void QBFirebase::Initialize()
{
    QBObject::Initialize();
    if (s_Instance())
    {
        SetQBActive(false);
        return;
    }
    s_Instance() = Engine::Ptr<QBFirebase>::FromThis(this);
    QBTools::QBLog::Log(c_Tag, "QBFirebase.Initialize()", false);
    QBTools::CheatActivator::OnCheatActivated().Add(CheatHandler(*this));
    const Engine::Ptr<SaveFile>& file = s_SaveFile();
    // A registry made after an earlier one shut down finds the keys declared already.
    if (!file->Pattern().ContainsKey(c_News))
    {
        // The keys have to be in the pattern before the file is initialised below.
        file->AddPatternEntry(c_News, 1);
        file->AddPatternEntry(c_Cheat, 0);
    }
    file->Initialize();
}

void QBFirebase::Shutdown()
{
    // A second registry never subscribed, so its shutdown must leave the first one's registration
    // alone.
    if (s_Instance().Get() == this)
    {
        QBTools::CheatActivator::OnCheatActivated().Remove(CheatHandler(*this));
        s_Instance() = nullptr;
    }
    QBObject::Shutdown();
}

void QBFirebase::ResetForTests()
{
    s_Instance() = nullptr;
    SaveSlot() = nullptr;
}

} // namespace VUDaza
