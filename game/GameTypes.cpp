#include "game/GameTypes.h"

#include "engine/base/TypeRegistry.h"
#include "game/app/DC_Launcher.h"
#include "game/app/UIWrapperInitializer.h"
#include "game/data/CameraTBL.h"
#include "game/data/EcoGestureTBL.h"
#include "game/data/LevelDesignTBL.h"
#include "game/data/MainSave.h"
#include "game/data/MapMenuSoundifierTBL.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/ProgressionSave.h"
#include "game/data/SettingsTBL.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/gameplay/BaseSceneManager.h"

namespace VUDaza
{

void RegisterGameTypes()
{
    Engine::TypeRegistry::Register<UIWrapperInitializer, QBTools::QBBehaviour>("VUDaza.UIWrapperInitializer");

    // Developer switches, save components, scene managers.
    Engine::TypeRegistry::Register<DC_Launcher, QBTools::QBBehaviour>("VUDaza.DC_Launcher")
        .Field("m_Airport", &DC_Launcher::m_Airport);
    Engine::TypeRegistry::Register<MainSave, QBTools::QBBehaviour>("VUDaza.MainSave");
    Engine::TypeRegistry::Register<ProgressionSave, QBTools::QBBehaviour>("VUDaza.ProgressionSave");
    Engine::TypeRegistry::Register<BaseSceneManager, QBTools::QBBehaviour>("VUDaza.BaseSceneManager");

    // Tuning rows: each field is a column of its sheet.
    Engine::TypeRegistry::Register<CameraTBL, QBTools::BaseTBL>("VUDaza.CameraTBL")
        .Field("KeyboardPanSpeed", &CameraTBL::KeyboardPanSpeed)
        .Field("KeyboardPinchSpeed", &CameraTBL::KeyboardPinchSpeed)
        .Field("MouseRollPinchSpeed", &CameraTBL::MouseRollPinchSpeed)
        .Field("SmartphonePinchSpeed", &CameraTBL::SmartphonePinchSpeed)
        .Field("PinchDistanceStrength", &CameraTBL::PinchDistanceStrength)
        .Field("PinchDistanceInfluence", &CameraTBL::PinchDistanceInfluence)
        .Field("ColliderSizeMin", &CameraTBL::ColliderSizeMin)
        .Field("OrthoSizeMinGap", &CameraTBL::OrthoSizeMinGap)
        .Field("MoveToMapZoomMu", &CameraTBL::MoveToMapZoomMu)
        .Field("MoveToObjectiveZoomMu", &CameraTBL::MoveToObjectiveZoomMu)
        .Field("MoveToMinTime", &CameraTBL::MoveToMinTime)
        .Field("SnifferMoveMus", &CameraTBL::SnifferMoveMus)
        .Field("SnifferRandomOffset", &CameraTBL::SnifferRandomOffset)
        .Field("SnifferMoveTime", &CameraTBL::SnifferMoveTime);
    Engine::TypeRegistry::Register<EcoGestureTBL, QBTools::BaseTBL>("VUDaza.EcoGestureTBL")
        .Field("Gesture", &EcoGestureTBL::Gesture);
    Engine::TypeRegistry::Register<MapMenuSoundifierTBL, QBTools::BaseTBL>("VUDaza.MapMenuSoundifierTBL")
        .Field("Volume", &MapMenuSoundifierTBL::Volume)
        .Field("StartTime", &MapMenuSoundifierTBL::StartTime)
        .Field("FirstCharacterSounds", &MapMenuSoundifierTBL::FirstCharacterSounds)
        .Field("EcoGestures", &MapMenuSoundifierTBL::EcoGestures)
        .Field("Characters", &MapMenuSoundifierTBL::Characters)
        .Field("TimeRange", &MapMenuSoundifierTBL::TimeRange);
    Engine::TypeRegistry::Register<SettingsTBL, QBTools::BaseTBL>("VUDaza.SettingsTBL")
        .Field("ReloadSceneOnPullData", &SettingsTBL::ReloadSceneOnPullData)
        .Field("ColliderSizeMin", &SettingsTBL::ColliderSizeMin)
        .Field("GestureFirstDisplayTime", &SettingsTBL::GestureFirstDisplayTime)
        .Field("GestureSecondDisplayTime", &SettingsTBL::GestureSecondDisplayTime)
        .Field("ObjectiveSpriteSizeCoef", &SettingsTBL::ObjectiveSpriteSizeCoef)
        .Field("MapSelectorSpriteSizeCoefOnBars", &SettingsTBL::MapSelectorSpriteSizeCoefOnBars)
        .Field("MapSelectorSpriteSizeCoefOnMapMenu", &SettingsTBL::MapSelectorSpriteSizeCoefOnMapMenu)
        .Field("EcoCitizenGestureSpriteSizeCoef", &SettingsTBL::EcoCitizenGestureSpriteSizeCoef)
        .Field("GroupSpritesSizeCoef", &SettingsTBL::GroupSpritesSizeCoef)
        .Field("GroupKeySpriteSizeCoef", &SettingsTBL::GroupKeySpriteSizeCoef)
        .Field("BinSoundMaxTime", &SettingsTBL::BinSoundMaxTime)
        .Field("OmbrelUrl_GooglePlay", &SettingsTBL::OmbrelUrl_GooglePlay)
        .Field("OmbrelUrl_AppStore", &SettingsTBL::OmbrelUrl_AppStore)
        .Field("OmbrelUrl_Youtube", &SettingsTBL::OmbrelUrl_Youtube)
        .Field("AirportVoucherUrl", &SettingsTBL::AirportVoucherUrl)
        .Field("AirportVoucherUnlockCount", &SettingsTBL::AirportVoucherUnlockCount)
        .Field("RandomInteractiveFXTime", &SettingsTBL::RandomInteractiveFXTime)
        .Field("RandomInteractiveFXScreenMargin", &SettingsTBL::RandomInteractiveFXScreenMargin)
        .Field("DisplayRandomInteractiveFXOnCheat", &SettingsTBL::DisplayRandomInteractiveFXOnCheat)
        .Field("TutorialInfoDisplayTime", &SettingsTBL::TutorialInfoDisplayTime)
        .Field("TutorialInfoHeartBeatTime", &SettingsTBL::TutorialInfoHeartBeatTime)
        .Field("TutorialRandomClueTime", &SettingsTBL::TutorialRandomClueTime)
        .Field("AutoScrollAnimReferenceTime", &SettingsTBL::AutoScrollAnimReferenceTime)
        .Field("FillerColorFirstPlay", &SettingsTBL::FillerColorFirstPlay)
        .Field("FillerColorReplay", &SettingsTBL::FillerColorReplay);
    Engine::TypeRegistry::Register<SoundVolumeTBL, QBTools::BaseTBL>("VUDaza.SoundVolumeTBL")
        .Field("Harvest", &SoundVolumeTBL::Harvest)
        .Field("Fire", &SoundVolumeTBL::Fire)
        .Field("MapMoveTo", &SoundVolumeTBL::MapMoveTo)
        .Field("MapSelected", &SoundVolumeTBL::MapSelected)
        .Field("Solar", &SoundVolumeTBL::Solar)
        .Field("Poo", &SoundVolumeTBL::Poo)
        .Field("EcoCitizenComplete", &SoundVolumeTBL::EcoCitizenComplete)
        .Field("Bin", &SoundVolumeTBL::Bin);
    Engine::TypeRegistry::Register<LevelDesignTBL, QBTools::BaseTBL>("VUDaza.LevelDesignTBL")
        .Field("Map", &LevelDesignTBL::Map)
        .Field("Tutorial", &LevelDesignTBL::Tutorial)
        .Field("CheatOnly", &LevelDesignTBL::CheatOnly)
        .Field("UnlockCharacterCount", &LevelDesignTBL::UnlockCharacterCount)
        .Field("UnlockGestureCount", &LevelDesignTBL::UnlockGestureCount)
        .Field("OrthoSizeBounds", &LevelDesignTBL::OrthoSizeBounds)
        .Field("StartCamPosition", &LevelDesignTBL::StartCamPosition)
        .Field("StartCamMove", &LevelDesignTBL::StartCamMove)
        .Field("ColliderConstrain", &LevelDesignTBL::ColliderConstrain)
        .Field("DisplayGestureStrips", &LevelDesignTBL::DisplayGestureStrips)
        .Field("DisplayAirportVoucher", &LevelDesignTBL::DisplayAirportVoucher)
        .Field("DisplayRandomInteractiveFX", &LevelDesignTBL::DisplayRandomInteractiveFX)
        .Field("SnifferMoveCount", &LevelDesignTBL::SnifferMoveCount);
    Engine::TypeRegistry::Register<MonetizationTBL, QBTools::BaseTBL>("VUDaza.MonetizationTBL")
        .Field("SkipAds", &MonetizationTBL::SkipAds)
        .Field("SkipBannerAds", &MonetizationTBL::SkipBannerAds)
        .Field("NoThanksTime", &MonetizationTBL::NoThanksTime)
        .Field("StoreNoThanksTime", &MonetizationTBL::StoreNoThanksTime)
        .Field("InterstitialFoundInterval", &MonetizationTBL::InterstitialFoundInterval)
        .Field("InterstitialTimeIntervalMin", &MonetizationTBL::InterstitialTimeIntervalMin)
        .Field("InterstitialTimeIntervalMax", &MonetizationTBL::InterstitialTimeIntervalMax)
        .Field("InterstitialExtraTime", &MonetizationTBL::InterstitialExtraTime)
        .Field("RateGameFrequency", &MonetizationTBL::RateGameFrequency)
        .Field("RateGameDefaultValue", &MonetizationTBL::RateGameDefaultValue)
        .Field("RateGameStoreThreshold", &MonetizationTBL::RateGameStoreThreshold);
}

} // namespace VUDaza
