/*
 * Drives a map icon from its registration to the choice of its map. Initialisation finds the
 * authored parts, fills the panel from the save and hides it; whether the panel is active then
 * tells OnHit if a tap opens it or goes further. One static pointer holds the selected icon, so
 * opening a panel closes the former one. Each frame the node's scale is computed anew from the
 * start scale, the camera zoom and the heartbeat factor. The sorted list is a cache that is
 * emptied whenever a selector comes or goes.
 */
#include "game/gameplay/InteractiveMapSelector.h"

#include "engine/base/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextLabel.h"
#include "framework/core/Finder.h"
#include "framework/util/EngineExtensions.h"
#include "framework/util/Str.h"
#include "game/app/Main.h"
#include "game/app/UI_HeartBeat.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/data/SettingsTBL.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/Filler.h"
#include "game/gameplay/KeepInScreen.h"
#include "game/sound/SoundPlayer.h"

#include <algorithm>
#include <cmath>

namespace VUDaza
{

using namespace Const;
using QBTools::Finder;
using QBTools::EngineExtensions::IsValid;

namespace
{
constexpr const char* c_Label = "InteractiveMapSelector.";

// A count equal to the threshold is green: 3 of 10 gives "<color=red>3 / 10</color>", 10 of 10
// gives "<color=green>10 / 10</color>".
std::string Counter(int count, int threshold)
{
    return std::string("<color=") + (count < threshold ? "red" : "green") + ">" + std::to_string(count) + " / " +
           std::to_string(threshold) + "</color>";
}

// A ratio as a whole percentage, truncated in single precision (0.999 gives 99).
std::string Percent(float ratio)
{
    const float percent = std::trunc(ratio * 100.0f);
    return std::to_string(Engine::Mathf::FloorToInt(percent)) + " %";
}

// A null label is passed over, so an icon with missing parts still fills the others.
void SetText(const Engine::Ptr<Engine::TextLabel>& label, std::string text)
{
    if (label) label->SetText(std::move(text));
}
} // namespace

InteractiveMapSelector::InteractiveMapSelector()
{
    m_ApplyPostAnimation = true;
    m_ApplyOnRestore = true;
}

InteractiveMapSelector::List& InteractiveMapSelector::s_MapSelectors()
{
    static List list;
    return list;
}

InteractiveMapSelector::List& InteractiveMapSelector::s_SortedMapSelectors()
{
    static List list;
    return list;
}

Engine::Ptr<InteractiveMapSelector>& InteractiveMapSelector::s_SelectedMap()
{
    static Engine::Ptr<InteractiveMapSelector> selected;
    return selected;
}

InteractiveMapSelector::MoveEvent& InteractiveMapSelector::OnMoveToMapSelector()
{
    static MoveEvent event;
    return event;
}

const InteractiveMapSelector::List& InteractiveMapSelector::MapSelectors()
{
    return s_MapSelectors();
}

Engine::Ptr<InteractiveMapSelector> InteractiveMapSelector::SelectedMap()
{
    const Engine::Ptr<InteractiveMapSelector>& selected = s_SelectedMap();
    return selected ? selected : nullptr;
}

const InteractiveMapSelector::List& InteractiveMapSelector::GetSortedMaps()
{
    List& sorted = s_SortedMapSelectors();
    // An empty list doubles as the mark that the order must be rebuilt. The sort is stable, so
    // selectors with equal row indices keep their initialisation order.
    if (sorted.empty())
    {
        sorted = s_MapSelectors();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b)
                         { return LevelDesignTBL::GetLevelIndex(a->m_Map) < LevelDesignTBL::GetLevelIndex(b->m_Map); });
    }
    return sorted;
}

void InteractiveMapSelector::ResetForTests()
{
    s_MapSelectors().clear();
    s_SortedMapSelectors().clear();
    s_SelectedMap() = nullptr;
    OnMapSelected().Clear();
    OnMoveToMapSelector().Clear();
}

void InteractiveMapSelector::OnInitialize()
{
    InteractiveSprite::OnInitialize();
    // Must come before the IsIcon tests below, which check this pointer.
    m_KeepInScreen = GetComponent<KeepInScreen>();
    s_MapSelectors().push_back(Engine::Ptr<InteractiveMapSelector>::FromThis(this));
    s_SortedMapSelectors().clear();
    if (IsIcon())
    {
        FindProgression();
        SetupProgression();
    }
    // Read before the first frame rescales the node. The factors multiply this value and not the
    // current scale, so they do not build up from frame to frame.
    m_StartScale = GetNode().LocalScale();
    if (IsIcon() && LevelDesignTBL::IsTutorial(m_Map))
    {
        m_HeartBeat = GetSceneObject()->AddComponent<UI_HeartBeat>();
        // UpdateScaleToZoom writes the node's scale each frame, so the heartbeat just reports its
        // factor, which is multiplied in there.
        m_HeartBeat->SetApplyScaleOnTransform(false);
        m_HeartBeat->SetOnUpdateLocalScale(
            UI_HeartBeat::UpdateLocalScaleDlg(this, [this](float factor) { m_HeartBeatScaleFactor = factor; }));
    }
}

void InteractiveMapSelector::OnDelete()
{
    InteractiveSprite::OnDelete();
    std::erase_if(s_MapSelectors(), [this](const Engine::Ptr<InteractiveMapSelector>& s) { return s.Get() == this; });
    s_SortedMapSelectors().clear();
    // The next visit of the map menu must never read a dead icon.
    if (s_SelectedMap().Get() == this) s_SelectedMap() = nullptr;
}

void InteractiveMapSelector::FindProgression()
{
    const Engine::Ptr<Engine::SceneObject> root = GetSceneObject();
    const bool locked = LevelDesignTBL::IsLeveLocked(m_Map);
    const auto find = [&root](std::string_view path)
    {
        const Engine::Ptr<Engine::SceneObject> part = Finder::FindSceneObject(root, path);
        IsValid(part, std::string(c_Label) + std::string(path));
        return part;
    };
    if (const Engine::Ptr<Engine::SceneObject> lockedMark = find("Locked")) lockedMark->SetActive(locked);
    m_Progression = find("Progression");
    // Without a panel the gauge, the play mark and the labels stay unset, and OnHit never takes
    // its opening branch.
    if (!m_Progression) return;
    if (const Engine::Ptr<Engine::SceneObject> filler = find("Filler"))
    {
        m_Filler = filler->GetComponent<Filler>();
        IsValid(m_Filler, std::string(c_Label) + "Filler.Filler");
    }
    if (const Engine::Ptr<Engine::SceneObject> play = find("Play")) play->SetActive(!locked);
    const auto label = [this](std::string_view path)
    {
        // The label paths start at the panel, while the parts above are searched from the icon's
        // root.
        const Engine::Ptr<Engine::SceneObject> obj = Finder::FindSceneObject(m_Progression, path);
        const Engine::Ptr<Engine::TextLabel> text = obj ? obj->GetComponent<Engine::TextLabel>() : nullptr;
        IsValid(text, std::string(c_Label) + "Progression." + std::string(path));
        return text;
    };
    m_CharactersObjectivesText = label("CharactersObjectives/Text");
    m_EcoCitizenObjectivesText = label("EcoCitizenObjectives/Text");
    m_TimeText = label("Time");
    SetText(m_CharactersObjectivesText, "");
    SetText(m_EcoCitizenObjectivesText, "");
    const float best = ProgressionSave::GetBestTime(m_Map);
    // A best time of 0 or less shows as an empty text; otherwise the fraction is dropped, so 75.9
    // is formatted as 75 seconds.
    SetText(m_TimeText, best > 0 ? QBTools::Str::ToStringTimerHMS(Engine::Mathf::FloorToInt(best)) : "");
    m_Progression->SetActive(false);
}

void InteractiveMapSelector::SetupProgression()
{
    // x is the share of characters, y that of gestures and z the total that fills the gauge.
    const Engine::Vector3 completion = ProgressionSave::GetMapCompletion(m_Map);
    if (LevelDesignTBL::IsLeveLocked(m_Map))
    {
        // A locked map shows the global unlock counters against its row's thresholds. Without a
        // row the threshold is 0, so a count of 5 reads "5 / 0" in green.
        const Engine::Ptr<LevelDesignTBL> row = LevelDesignTBL::GetLevel(m_Map);
        SetText(m_CharactersObjectivesText,
                Counter(ProgressionSave::UnlockedObjectiveCount(), row ? row->UnlockCharacterCount : 0));
        SetText(m_EcoCitizenObjectivesText,
                Counter(ProgressionSave::UnlockedEcoCount(), row ? row->UnlockGestureCount : 0));
    }
    else
    {
        SetText(m_CharactersObjectivesText, Percent(completion.x));
        SetText(m_EcoCitizenObjectivesText, Percent(completion.y));
    }
    SetFiller(completion.z);
}

void InteractiveMapSelector::SetFiller(float ratio)
{
    // Stored before the filler test, so FillAmount is right for an icon without a gauge too.
    m_FillAmount = ratio;
    if (!m_Filler) return;
    m_Filler->SetAlphaTest(m_FillAmount);
    if (const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance())
        m_Filler->SetColor(settings->GetFillerColor(ProgressionSave::FirstPlay(m_Map)));
}

void InteractiveMapSelector::OnFrame()
{
    InteractiveSprite::OnFrame();
    UpdateScaleToZoom();
    // Closes 97 percent of the gap to 1 per frame, whatever the frame time: 1.2 becomes 1.006,
    // then 1.00018. The scale was set just above, so each step shows on the next frame.
    if (m_HeartBeat && !m_HeartBeat->Enabled()) m_HeartBeatScaleFactor += (1.0f - m_HeartBeatScaleFactor) * 0.97f;
}

void InteractiveMapSelector::UpdateScaleToZoom()
{
    const Engine::Ptr<Engine::Camera> camera = CameraController::Camera();
    if (!camera) return;
    const Engine::Ptr<SettingsTBL> settings = SettingsTBL::Instance();
    const float coef = settings ? settings->MapSelectorSpriteSizeCoefOnMapMenu : 1.0f;
    // An orthographic size of 10 is the neutral zoom. At 20 the view covers twice the height, and
    // the doubled scale cancels that on screen.
    const float factor = Main::ScreenSizeRatio() * (camera->OrthographicSize() / 10.0f) * coef * m_HeartBeatScaleFactor;
    GetNode().SetLocalScale(m_StartScale * factor);
}

void InteractiveMapSelector::OnHit(bool restore)
{
    (void)restore;
    if (!IsIcon())
    {
        OnMapSelected().Invoke(m_Map);
        return;
    }
    const Engine::Ptr<InteractiveMapSelector> self = Engine::Ptr<InteractiveMapSelector>::FromThis(this);
    // A copy, so the former icon can still be handed to the event after the selection is reset. It
    // is null when no panel was open.
    const Engine::Ptr<InteractiveMapSelector> former = SelectedMap();
    if (former && former != self)
    {
        if (former->m_Progression) former->m_Progression->SetActive(false);
        s_SelectedMap() = nullptr;
    }
    // Once disabled, the heartbeat leaves its last factor behind, and OnFrame eases it back to 1.
    if (m_HeartBeat) m_HeartBeat->SetEnabled(false);
    if (m_Progression && !m_Progression->ActiveSelf())
    {
        m_Progression->SetActive(true);
        s_SelectedMap() = self;
        m_KeepInScreen->StartCameraMove(false);
    }
    else if (!m_KeepInScreen->StartCameraMove(true))
    {
        OnMapSelected().Invoke(m_Map);
        return;
    }
    SoundPlayer::PlaySound(Engine::Value(EFeedbackSound::MapMoveTo), 1.0f);
    OnMoveToMapSelector().Invoke(former, self);
}

} // namespace VUDaza
