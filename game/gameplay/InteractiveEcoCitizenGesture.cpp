/*
 * Registers the scene's gestures twice, in a flat list and by kind, and counts the found ones of a
 * kind from the second. A hit that is not a restore is rated by Found as it stood before: a new
 * find may raise the saved counter, and plays louder and with a larger effect than a repeat. The
 * base call ends the hit because it sets that flag. The bin sounds share one static position and
 * time, so different bins continue the same scale.
 */
#include "game/gameplay/InteractiveEcoCitizenGesture.h"

#include "engine/runtime/Time.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/BaseSceneManager.h"
#include "game/sound/SoundPlayer.h"

namespace VUDaza
{

using Const::EBinSound;
using Const::EEcoCitizenGesture;

InteractiveEcoCitizenGesture::List& InteractiveEcoCitizenGesture::s_EcoCitizenGestures()
{
    static List list;
    return list;
}

std::map<EEcoCitizenGesture, InteractiveEcoCitizenGesture::List>& InteractiveEcoCitizenGesture::s_EnumToGestures()
{
    static std::map<EEcoCitizenGesture, List> kinds;
    return kinds;
}

float& InteractiveEcoCitizenGesture::s_LastBinTime()
{
    static float time = 0.0f;
    return time;
}

EBinSound& InteractiveEcoCitizenGesture::s_BinSound()
{
    static EBinSound sound = EBinSound::Bin_0;
    return sound;
}

const InteractiveEcoCitizenGesture::List& InteractiveEcoCitizenGesture::EcoCitizenGestures()
{
    return s_EcoCitizenGestures();
}

const std::map<EEcoCitizenGesture, InteractiveEcoCitizenGesture::List>& InteractiveEcoCitizenGesture::EnumToGestures()
{
    return s_EnumToGestures();
}

void InteractiveEcoCitizenGesture::OnInitialize()
{
    InteractiveBaseObjective::OnInitialize();
    const auto self = Engine::Ptr<InteractiveEcoCitizenGesture>::FromThis(this);
    s_EcoCitizenGestures().push_back(self);
    // Kind Count stands for no kind: such a gesture is in the flat list but in no count by kind.
    if (m_Gesture != EEcoCitizenGesture::Count) s_EnumToGestures()[m_Gesture].push_back(self);
}

void InteractiveEcoCitizenGesture::OnDelete()
{
    RemoveFrom(s_EcoCitizenGestures(), this);
    // The entry is looked up by m_Gesture, which must still be the kind it was registered under.
    const auto it = s_EnumToGestures().find(m_Gesture);
    if (it != s_EnumToGestures().end())
    {
        RemoveFrom(it->second, this);
        if (it->second.empty()) s_EnumToGestures().erase(it);
    }
    InteractiveBaseObjective::OnDelete();
}

int InteractiveEcoCitizenGesture::CountFoundGestures(EEcoCitizenGesture kind, int& found)
{
    found = 0;
    const auto it = s_EnumToGestures().find(kind);
    if (it == s_EnumToGestures().end()) return 0;
    for (const auto& gesture : it->second)
        if (gesture->Found) ++found;
    return static_cast<int>(it->second.size());
}

bool InteractiveEcoCitizenGesture::IsGestureComplete(EEcoCitizenGesture kind)
{
    int found = 0;
    const int count = CountFoundGestures(kind, found);
    // Without the count test a kind absent from the scene would be complete, as 0 found equals 0
    // present.
    return count > 0 && found == count;
}

void InteractiveEcoCitizenGesture::OnHit(bool restore)
{
    if (!restore)
    {
        const Const::EMap map = BaseSceneManager::Map();
        // Found is still the state before this hit, so a repeated hit on the same gesture does not
        // count again.
        if (!Found && !LevelDesignTBL::IsTutorial(map) && ProgressionSave::FirstPlay(map))
            ProgressionSave::AddUnlockedEcoCount(1);
        const float volume = Found ? 0.5f : 1.0f;
        switch (m_Gesture)
        {
        case EEcoCitizenGesture::Bin:
        case EEcoCitizenGesture::GreenBin:
        case EEcoCitizenGesture::YellowBin:
        case EEcoCitizenGesture::GrayBin:
            PlayBinSound(volume);
            break;
        default:
            SoundPlayer::PlaySound(Engine::Value(m_Gesture), volume);
            break;
        }
        PlayFX(Const::EFx::GestureFound, Found ? 0.5f : 1.0f);
    }
    InteractiveBaseObjective::OnHit(restore);
}

void InteractiveEcoCitizenGesture::PlayBinSound(float volume)
{
    const float now = Engine::Time::TimeSinceStart();
    const auto settings = SettingsTBL::Instance();
    const float maxTime = settings ? settings->BinSoundMaxTime : 0.0f;
    // Tested before playing, since the step below can leave the value at Count. With a maximum of
    // 2 seconds, bins hit at 10, 11 and 14 seconds play Bin_0, Bin_1 and Bin_0 again. Without
    // settings the maximum is 0, so a hit at any later time restarts the scale.
    if (now - s_LastBinTime() > maxTime || s_BinSound() >= EBinSound::Count) s_BinSound() = EBinSound::Bin_0;
    SoundPlayer::PlaySound(Engine::Value(s_BinSound()), volume);
    s_BinSound() = static_cast<EBinSound>(static_cast<int>(s_BinSound()) + 1);
    s_LastBinTime() = now;
}

void InteractiveEcoCitizenGesture::ResetForTests()
{
    s_EcoCitizenGestures().clear();
    s_EnumToGestures().clear();
    s_LastBinTime() = 0.0f;
    s_BinSound() = EBinSound::Bin_0;
}

} // namespace VUDaza
