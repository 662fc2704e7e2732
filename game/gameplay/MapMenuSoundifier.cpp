/*
 * Plays a list of sounds as a chain of timer runs. Initialize starts the first run and builds the
 * list; each OnTimerEnd plays one entry, starts the next run and moves the index on. When the
 * index passes the end, the list is built anew.
 */
#include "game/gameplay/MapMenuSoundifier.h"

#include "framework/util/QBTimer.h"
#include "framework/util/SystemExtensions.h"
#include "game/data/MapMenuSoundifierTBL.h"
#include "game/gameplay/GameManager.h"
#include "game/sound/SoundPlayer.h"

namespace VUDaza
{

void MapMenuSoundifier::Initialize()
{
    QBObject::Initialize();
    m_Timer = AddQBComponent<QBTools::QBTimer>(true);
    // OnEnd plays a voice, so it should come from a run that reached its end, not from a reset or
    // a shutdown.
    m_Timer->SetCallOnEndAtReset(false);
    m_Timer->SetCallOnEndAtShutdown(false);
    m_Timer->OnEnd.Add(Engine::Delegate<void()>::Bind(this, &MapMenuSoundifier::OnTimerEnd));
    const Engine::Ptr<MapMenuSoundifierTBL> row = MapMenuSoundifierTBL::Instance();
    // Without a row the time is 0, which StartTimer ignores, so the chain does not begin.
    StartTimer(row ? row->StartTime : 0.0f);
    BuildSoundsList();
}

void MapMenuSoundifier::StartTimer(float time)
{
    if (time > 0 && m_Timer) m_Timer->StartTimer(time, QBTools::ETimerStyle::Linear, true, QBTools::EDeltaTime::Scaled);
}

void MapMenuSoundifier::BuildSoundsList()
{
    m_Sounds.clear();
    m_SoundIdx = 0;
    const Engine::Ptr<MapMenuSoundifierTBL> row = MapMenuSoundifierTBL::Instance();
    if (!row) return;
    for (const Const::ECharacterSound sound : row->Characters)
        m_Sounds.emplace_back(sound);
    for (const Const::EEcoCitizenGesture gesture : row->EcoGestures)
        m_Sounds.emplace_back(gesture);
    QBTools::SystemExtensions::Randomize(m_Sounds);
    std::vector<Engine::Value> opening;
    for (const Const::ECharacterSound sound : row->FirstCharacterSounds)
        opening.emplace_back(sound);
    // Put in front after the shuffle so that it keeps its order: an opening of A with B, C and D
    // to shuffle gives A first, then the other three in random order.
    m_Sounds.insert(m_Sounds.begin(), opening.begin(), opening.end());
}

void MapMenuSoundifier::OnTimerEnd()
{
    if (m_SoundIdx >= static_cast<int>(m_Sounds.size())) BuildSoundsList();
    // Still true after a rebuild when the row is missing or its lists are empty; returning without
    // a new timer run ends the chain.
    if (m_SoundIdx >= static_cast<int>(m_Sounds.size())) return;
    const Engine::Ptr<MapMenuSoundifierTBL> row = MapMenuSoundifierTBL::Instance();
    SoundPlayer::PlaySound(m_Sounds[static_cast<size_t>(m_SoundIdx)], row ? row->Volume : 1.0f);
    // A drawn pause of 0 or less starts no run, so the chain ends there too.
    if (row) StartTimer(GameManager::Range(row->TimeRange, -1.0f));
    ++m_SoundIdx;
}

} // namespace VUDaza
