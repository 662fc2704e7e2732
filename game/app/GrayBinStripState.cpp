/*
 * Adds store and video links to a comic strip screen. The base class does the paging; this one
 * looks up the link objects once the GUI is loaded, shows their container when no page follows,
 * and opens the matching settings URL on a press. The container may be absent, so its pointer is
 * checked before use.
 */
#include "game/app/GrayBinStripState.h"

#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "game/data/SettingsTBL.h"

namespace VUDaza
{

GrayBinStripState::GrayBinStripState() : StripState(Engine::Value(Const::EGameState::GrayBin)) {}

void GrayBinStripState::Exit()
{
    StripState::Exit();
    m_StoreButtons = nullptr;
    m_GooglePlay = nullptr;
    m_AppStore = nullptr;
}

void GrayBinStripState::OnGuiLoaded(const std::string& name)
{
    StripState::OnGuiLoaded(name);
    FindSceneObject(m_StoreButtons, "StoreButtons", false);
    if (!m_StoreButtons) return;
    const Engine::RuntimePlatform platform = Engine::Application::Platform();
    // On Android this condition is true and the one for AppStore false; on an iPhone it is the
    // reverse; on Windows both are true.
    FindSceneObject(m_GooglePlay, "GooglePlay",
                    platform != Engine::RuntimePlatform::IPhonePlayer &&
                        platform != Engine::RuntimePlatform::OSXPlayer);
    FindSceneObject(m_AppStore, "AppStore", platform != Engine::RuntimePlatform::Android);
    // Page 0 was shown before the buttons were found: a strip of one page shows them at once.
    m_StoreButtons->SetActive(!ContainsStripIdx(m_StripIdx + 1));
}

void GrayBinStripState::OnSetStrip(int page, bool hasNext)
{
    StripState::OnSetStrip(page, hasNext);
    if (m_StoreButtons) m_StoreButtons->SetActive(!hasNext);
}

bool GrayBinStripState::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    if (StripState::OnUIButton(button)) return true;
    const std::string& name = button->GetSceneObject()->Name();
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    const char* const words[] = {"GooglePlay", "AppStore", "Youtube"};
    for (const char* word : words)
    {
        if (name.find(word) == std::string::npos) continue;
        // Without the settings sheet no page opens, yet the press still counts as handled.
        if (settings)
        {
            // Comparing pointers is enough, as word is itself an element of words.
            const std::string& url = word == words[0]   ? settings->OmbrelUrl_GooglePlay
                                     : word == words[1] ? settings->OmbrelUrl_AppStore
                                                        : settings->OmbrelUrl_Youtube;
            Engine::Application::OpenURL(url);
        }
        return true;
    }
    return false;
}

} // namespace VUDaza
