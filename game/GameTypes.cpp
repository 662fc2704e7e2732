/*
 * Fills the engine's type registry with the game's classes, so that data can name them and their
 * members by string. One function makes a separate Register call per class, giving the class, its
 * direct base and its lookup name; chained Field, Property and Method calls then tie further
 * strings to members. Scene files name component types and fields in this way, and the sheet
 * reader fills tuning rows through the same kind of registration. A game class that serves as a
 * base here is registered before the classes derived from it. The registrations have to be in
 * place before anything looks up one of these types.
 */
#include "game/GameTypes.h"

#include "engine/base/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/resources/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/app/AdaptativePerfComp.h"
#include "game/app/BaseUI.h"
#include "game/app/BlackFader.h"
#include "game/app/ButtonActivator.h"
#include "game/app/CreditsUI.h"
#include "game/app/DC_Editor.h"
#include "game/app/DC_Launcher.h"
#include "game/app/DC_Log.h"
#include "game/app/DC_Modifier.h"
#include "game/app/Fps.h"
#include "game/app/GrayableUIController.h"
#include "game/app/Main.h"
#include "game/app/ProceduralViewUI.h"
#include "game/app/QBDropdown.h"
#include "game/app/QBPlatform_Android.h"
#include "game/app/QBPlatform_Standalone.h"
#include "game/app/QBService_Facebook.h"
#include "game/app/QBService_Mirvel.h"
#include "game/app/QBService_MoPub.h"
#include "game/app/RevisionSetter.h"
#include "game/app/RichTextLinkHandler.h"
#include "game/app/SpriteSelector.h"
#include "game/app/UIWrapperInitializer.h"
#include "game/app/UI_AnimationTester.h"
#include "game/app/UI_BumpAnim.h"
#include "game/app/UI_HeartBeat.h"
#include "game/app/ViewUI.h"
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
#include "game/gameplay/CameraBound.h"
#include "game/gameplay/CameraCollider.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/CameraPanComp.h"
#include "game/gameplay/CameraPinchComp.h"
#include "game/gameplay/DestroyZone.h"
#include "game/gameplay/Filler.h"
#include "game/gameplay/FxPlayer.h"
#include "game/gameplay/GameAnimation.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayBars.h"
#include "game/gameplay/HitableObject.h"
#include "game/gameplay/InteractiveActivator.h"
#include "game/gameplay/InteractiveEcoCitizenGesture.h"
#include "game/gameplay/InteractiveGroupObjective.h"
#include "game/gameplay/InteractiveHitComp.h"
#include "game/gameplay/InteractiveInitializer.h"
#include "game/gameplay/InteractiveMapSelector.h"
#include "game/gameplay/InteractiveObjective.h"
#include "game/gameplay/KeepInScreen.h"
#include "game/gameplay/MapActivator.h"
#include "game/gameplay/MenuManager.h"
#include "game/gameplay/RandomInteractiveFX.h"
#include "game/gameplay/Spawned.h"
#include "game/gameplay/Spawner.h"
#include "game/gameplay/TutorialInfoScript.h"
#include "game/sound/AudioManager.h"
#include "game/sound/SoundController.h"

namespace VUDaza
{

// Each Field call pairs a string with a pointer to member, and the compiler checks only the
// pointer. Renaming a C++ member fails to compile until the pointer follows, while the string can
// stay and keep existing data readable. A changed string is the opposite case: nothing at compile
// time reports scenes or sheets that still use the old one. The members have to be accessible from
// this function.
void RegisterGameTypes()
{
    // No field follows, so the call publishes only the name and the base. Data can name the type,
    // but has no string here through which to reach a member of its own.
    Engine::TypeRegistry::Register<UIWrapperInitializer, QBTools::QBBehaviour>("VUDaza.UIWrapperInitializer");

    // The application root.
    Engine::TypeRegistry::Register<Main, QBTools::MobileMain>("VUDaza.Main").Field("m_Market", &Main::m_Market);

    // The screen fader and the GUI widgets.
    Engine::TypeRegistry::Register<BlackFader, QBTools::QBBehaviour>("VUDaza.BlackFader")
        .Field("m_StartActive", &BlackFader::m_StartActive);
    // The second template argument is the direct base, here Engine::Behaviour and not
    // QBTools::QBBehaviour as for BlackFader. It has to follow the class declaration when that
    // changes.
    Engine::TypeRegistry::Register<RichTextLinkHandler, Engine::Behaviour>("VUDaza.RichTextLinkHandler");

    // The GUI views.
    Engine::TypeRegistry::Register<BaseUI, QBTools::QBBehaviour>("VUDaza.BaseUI");
    // The three fields belong to ViewUI itself. ProceduralViewUI is a sibling under BaseUI, so it
    // has none of them.
    Engine::TypeRegistry::Register<ViewUI, BaseUI>("VUDaza.ViewUI")
        .Field("m_ToggleOnAtStart", &ViewUI::m_ToggleOnAtStart)
        .Field("m_ToActivateOnToggle", &ViewUI::m_ToActivateOnToggle)
        .Field("m_ComplementaryList", &ViewUI::m_ComplementaryList);
    Engine::TypeRegistry::Register<ProceduralViewUI, BaseUI>("VUDaza.ProceduralViewUI");
    // Names ProceduralViewUI as its base, not BaseUI. Skipping the middle class would hide from
    // the registry that a CreditsUI is also a ProceduralViewUI.
    Engine::TypeRegistry::Register<CreditsUI, ProceduralViewUI>("VUDaza.CreditsUI");
    // Sprites and colours are two separate keys, and nothing in the registration relates one to
    // the other; data that changes one has to take care of the other itself.
    Engine::TypeRegistry::Register<SpriteSelector, QBTools::QBBehaviour>("VUDaza.SpriteSelector")
        .Field("m_Sprites", &SpriteSelector::m_Sprites)
        .Field("m_SpritesColors", &SpriteSelector::m_SpritesColors);
    Engine::TypeRegistry::Register<ButtonActivator, Engine::Behaviour>("VUDaza.ButtonActivator");
    // The key m_GraybleImage repeats the member's spelling letter for letter, and data has to
    // write it the same way. It differs from the "Grayable" in the type name.
    Engine::TypeRegistry::Register<GrayableUIController, Engine::Behaviour>("VUDaza.GrayableUIController")
        .Field("m_Material", &GrayableUIController::m_Material)
        .Field("m_GraybleImage", &GrayableUIController::m_GraybleImage);
    // Field hands over a data member, so a write through the registry goes straight into it
    // without a QBDropdown method taking part. Where a method must see the new value, Property is
    // the form to use, as for m_Alpha on UI_BaseAnimator.
    Engine::TypeRegistry::Register<QBDropdown, QBTools::QBBehaviour>("VUDaza.QBDropdown")
        .Field("m_StartOpened", &QBDropdown::m_StartOpened)
        .Field("m_Container", &QBDropdown::m_Container);

    // The launch behaviours.
    Engine::TypeRegistry::Register<QBPlatform, QBTools::QBBehaviour>("VUDaza.QBPlatform")
        .Field("m_SceneToLoad", &QBPlatform::m_SceneToLoad)
        .Field("m_DevMode", &QBPlatform::m_DevMode)
        .Field("m_PlayMusics", &QBPlatform::m_PlayMusics)
        .Field("m_LogInputs", &QBPlatform::m_LogInputs)
        .Field("m_ProfileLoadingTime", &QBPlatform::m_ProfileLoadingTime);
    // Both platform variants are registered without any #if, so a build knows both names whatever
    // its target. The two classes therefore have to compile everywhere this function does.
    Engine::TypeRegistry::Register<QBPlatform_Android, QBPlatform>("VUDaza.QBPlatform_Android");
    // Like the Android variant, it adds no fields: the five launch settings are registered once,
    // on QBPlatform. A setting that both variants need belongs there.
    Engine::TypeRegistry::Register<QBPlatform_Standalone, QBPlatform>("VUDaza.QBPlatform_Standalone");

    // Developer switches, save components, scene managers.
    Engine::TypeRegistry::Register<DC_Editor, QBTools::QBBehaviour>("VUDaza.DC_Editor")
        .Field("m_ClearConsoleLogs", &DC_Editor::m_ClearConsoleLogs)
        .Field("m_SimulateSmartPhone", &DC_Editor::m_SimulateSmartPhone)
        .Field("m_SkipMusic", &DC_Editor::m_SkipMusic)
        .Field("m_SkipAmbience", &DC_Editor::m_SkipAmbience);
    // m_PreventRandomInteractiveFX is one of three separate switches on that effect. The others
    // are DisplayRandomInteractiveFX in LevelDesignTBL and DisplayRandomInteractiveFXOnCheat in
    // SettingsTBL. They are set on a component, in a level row and in a settings row, and the
    // registration gives none of them precedence.
    Engine::TypeRegistry::Register<DC_Launcher, QBTools::QBBehaviour>("VUDaza.DC_Launcher")
        .Field("m_StartState", &DC_Launcher::m_StartState)
        .Field("m_LevelToLoad", &DC_Launcher::m_LevelToLoad)
        .Field("m_CheatMagnifyingGlass", &DC_Launcher::m_CheatMagnifyingGlass)
        .Field("m_EasyCheat", &DC_Launcher::m_EasyCheat)
        .Field("m_PreventRandomInteractiveFX", &DC_Launcher::m_PreventRandomInteractiveFX)
        .Field("m_Airport", &DC_Launcher::m_Airport);
    // One field per log switch, written out by hand: a switch added to DC_Log stays out of reach
    // of data until it gets a line here. Keys must match whole, since m_FSMLogEnabled,
    // m_FSMStateLogEnabled and m_FSMDumpLogEnabled are three different switches.
    Engine::TypeRegistry::Register<DC_Log, QBTools::QBBehaviour>("VUDaza.DC_Log")
        .Field("m_ErrorLogEnabled", &DC_Log::m_ErrorLogEnabled)
        .Field("m_WarningLogEnabled", &DC_Log::m_WarningLogEnabled)
        .Field("m_DebugLogEnabled", &DC_Log::m_DebugLogEnabled)
        .Field("m_ObjectLogEnabled", &DC_Log::m_ObjectLogEnabled)
        .Field("m_InfoLogEnabled", &DC_Log::m_InfoLogEnabled)
        .Field("m_DeviceLogEnabled", &DC_Log::m_DeviceLogEnabled)
        .Field("m_ClientLogEnabled", &DC_Log::m_ClientLogEnabled)
        .Field("m_NetLogEnabled", &DC_Log::m_NetLogEnabled)
        .Field("m_NotifierLogEnabled", &DC_Log::m_NotifierLogEnabled)
        .Field("m_RequestLogEnabled", &DC_Log::m_RequestLogEnabled)
        .Field("m_ContextLogEnabled", &DC_Log::m_ContextLogEnabled)
        .Field("m_MusicLogEnabled", &DC_Log::m_MusicLogEnabled)
        .Field("m_DownloadLogEnabled", &DC_Log::m_DownloadLogEnabled)
        .Field("m_SoundPlayerLogEnabled", &DC_Log::m_SoundPlayerLogEnabled)
        .Field("m_FSMLogEnabled", &DC_Log::m_FSMLogEnabled)
        .Field("m_FSMStateLogEnabled", &DC_Log::m_FSMStateLogEnabled)
        .Field("m_FSMDumpLogEnabled", &DC_Log::m_FSMDumpLogEnabled)
        .Field("m_BatteryLogEnabled", &DC_Log::m_BatteryLogEnabled)
        .Field("m_UninputLogEnabled", &DC_Log::m_UninputLogEnabled)
        .Field("m_AdsLogEnabled", &DC_Log::m_AdsLogEnabled)
        .Field("m_AnalyticsLogEnabled", &DC_Log::m_AnalyticsLogEnabled)
        .Field("m_FirebaseLogEnabled", &DC_Log::m_FirebaseLogEnabled);
    // The three floats are independent fields and not an array, so data addresses each by its own
    // name and a fourth would need its own line.
    Engine::TypeRegistry::Register<DC_Modifier, QBTools::QBBehaviour>("VUDaza.DC_Modifier")
        .Field("m_Float1", &DC_Modifier::m_Float1)
        .Field("m_Float2", &DC_Modifier::m_Float2)
        .Field("m_Float3", &DC_Modifier::m_Float3)
        .Field("m_Vector3", &DC_Modifier::m_Vector3)
        .Field("m_Strings", &DC_Modifier::m_Strings);
    // Publishes the component only; no saved value can be reached by name through this entry.
    Engine::TypeRegistry::Register<MainSave, QBTools::QBBehaviour>("VUDaza.MainSave");
    Engine::TypeRegistry::Register<ProgressionSave, QBTools::QBBehaviour>("VUDaza.ProgressionSave");
    // The non-template root of the scene managers. GameManager and MenuManager reach it through
    // two different instantiations of BaseSceneManagerT, so this is the nearest game class they
    // have in common.
    Engine::TypeRegistry::Register<BaseSceneManager, QBTools::QBBehaviour>("VUDaza.BaseSceneManager");
    // The template takes the class that derives from it as its argument, and each instantiation is
    // a C++ type of its own, so each needs its own registration. The name follows the .NET
    // notation for generic types: the 1 after the backtick is the number of type parameters, and
    // the brackets hold the argument.
    Engine::TypeRegistry::Register<BaseSceneManagerT<GameManager>, BaseSceneManager>(
        "VUDaza.BaseSceneManager`1[VUDaza.GameManager]");
    // Key and member differ here: data says m_GameCanvas, while the C++ member is
    // m_GameCanvasTemplate. Changing the string to match the member would cut off data that uses
    // the shorter name.
    Engine::TypeRegistry::Register<GameManager, BaseSceneManagerT<GameManager>>("VUDaza.GameManager")
        .Field("m_GameCanvas", &GameManager::m_GameCanvasTemplate);
    // The counterpart for MenuManager. Without it, MenuManager would name a direct base that has
    // no entry of its own.
    Engine::TypeRegistry::Register<BaseSceneManagerT<MenuManager>, BaseSceneManager>(
        "VUDaza.BaseSceneManager`1[VUDaza.MenuManager]");
    Engine::TypeRegistry::Register<MenuManager, BaseSceneManagerT<MenuManager>>("VUDaza.MenuManager");
    // The base is QBTools::QBObject, not QBBehaviour. InputComp, InteractiveHitComp and
    // RandomInteractiveFX below are registered on the same base.
    Engine::TypeRegistry::Register<AdaptativePerfComp, QBTools::QBObject>("VUDaza.AdaptativePerfComp");

    // The map camera and its input components.
    Engine::TypeRegistry::Register<CameraController, QBTools::QBBehaviour>("VUDaza.CameraController");
    // Sits directly on Engine::Behaviour, while its neighbours CameraController and CameraCollider
    // are QBBehaviour types. Code that handles QBBehaviour objects does not cover it.
    Engine::TypeRegistry::Register<CameraBound, Engine::Behaviour>("VUDaza.CameraBound");
    Engine::TypeRegistry::Register<CameraCollider, QBTools::QBBehaviour>("VUDaza.CameraCollider");
    // The root of two branches: PanComp with CameraPanComp, and PinchComp with CameraPinchComp.
    // Each step is registered on its direct base, from the root down.
    Engine::TypeRegistry::Register<InputComp, QBTools::QBObject>("VUDaza.InputComp");
    Engine::TypeRegistry::Register<PanComp, InputComp>("VUDaza.PanComp");
    Engine::TypeRegistry::Register<CameraPanComp, PanComp>("VUDaza.CameraPanComp");
    // Starts again from InputComp and not from PanComp, so a pinch component never counts as a pan
    // component.
    Engine::TypeRegistry::Register<PinchComp, InputComp>("VUDaza.PinchComp");
    Engine::TypeRegistry::Register<CameraPinchComp, PinchComp>("VUDaza.CameraPinchComp");
    // The mixer-based audio engine's behaviour.
    Engine::TypeRegistry::Register<AudioManager, QBTools::QBBehaviour>("VUDaza.AudioManager");
    Engine::TypeRegistry::Register<Filler, QBTools::QBBehaviour>("VUDaza.Filler");
    // m_Loop is also a key of UI_HeartBeat. A key is tied to the class of its own Register chain,
    // so the two name different members and can be changed separately.
    Engine::TypeRegistry::Register<SoundController, QBTools::QBBehaviour>("VUDaza.SoundController")
        .Field("m_Clips", &SoundController::m_Clips)
        .Field("m_VolumeMax", &SoundController::m_VolumeMax)
        .Field("m_ExtraActivationDistance", &SoundController::m_ExtraActivationDistance)
        .Field("m_Randomize", &SoundController::m_Randomize)
        .Field("m_Loop", &SoundController::m_Loop)
        .Field("m_TimeToWaitBetweenStopAndPlay", &SoundController::m_TimeToWaitBetweenStopAndPlay);

    // UI animators and diagnostic labels.
    Engine::TypeRegistry::Register<UI_BaseAnimator, QBTools::QBBehaviour>("VUDaza.UI_BaseAnimator")
        .Field("m_Texts", &UI_BaseAnimator::m_Texts)
        .Field("m_TextsColors", &UI_BaseAnimator::m_TextsColors)
        .Field("m_Images", &UI_BaseAnimator::m_Images)
        .Field("m_ImagesColors", &UI_BaseAnimator::m_ImagesColors)
        .Property("m_Alpha", &UI_BaseAnimator::AlphaKeys, &UI_BaseAnimator::SetAlphaKeys)
        .Property("m_Scale", &UI_BaseAnimator::ScaleKeys, &UI_BaseAnimator::SetScaleKeys)
        .Field("m_AnimationTime", &UI_BaseAnimator::m_AnimationTime)
        .Field("m_DeactivateAtCreation", &UI_BaseAnimator::m_DeactivateAtCreation)
        .Field("m_DeactivateAtAnimEnd", &UI_BaseAnimator::m_DeactivateAtAnimEnd)
        .Field("m_AnimateAtStart", &UI_BaseAnimator::m_AnimateAtStart)
        .Field("m_DestroyAtAnimationEnd", &UI_BaseAnimator::m_DestroyAtAnimationEnd)
        .Field("m_DestroyScriptAtAnimationEnd", &UI_BaseAnimator::m_DestroyScriptAtAnimationEnd)
        .Field("m_FetchColorAtAnimStart", &UI_BaseAnimator::m_FetchColorAtAnimStart);
    // Adds just m_LogCurves. The curves, colours and timing flags are members of UI_BaseAnimator
    // and stay registered there; repeating them here would give the same members a second entry.
    Engine::TypeRegistry::Register<UI_BumpAnim, UI_BaseAnimator>("VUDaza.UI_BumpAnim")
        .Field("m_LogCurves", &UI_BumpAnim::m_LogCurves);
    Engine::TypeRegistry::Register<UI_AnimationTester, QBTools::QBBehaviour>("VUDaza.UI_AnimationTester")
        .Field("m_TestObject", &UI_AnimationTester::m_TestObject)
        .Field("m_TestBump", &UI_AnimationTester::m_TestBump);
    // ApplyScaleOnTransform is given as a getter and a setter, so a value set through the registry
    // passes through SetApplyScaleOnTransform. Its key has no m_ prefix, unlike the five fields
    // before it, and data has to write it that way.
    Engine::TypeRegistry::Register<UI_HeartBeat, QBTools::QBBehaviour>("VUDaza.UI_HeartBeat")
        .Field("m_TimeBeforeHeartBeat", &UI_HeartBeat::m_TimeBeforeHeartBeat)
        .Field("m_HeartBeatAmplitude", &UI_HeartBeat::m_HeartBeatAmplitude)
        .Field("m_PauseBetweenCycles", &UI_HeartBeat::m_PauseBetweenCycles)
        .Field("m_Loop", &UI_HeartBeat::m_Loop)
        .Field("m_AutoRestart", &UI_HeartBeat::m_AutoRestart)
        .Property("ApplyScaleOnTransform", &UI_HeartBeat::ApplyScaleOnTransform,
                  &UI_HeartBeat::SetApplyScaleOnTransform);
    Engine::TypeRegistry::Register<Fps, QBTools::QBBehaviour>("VUDaza.Fps")
        .Field("m_Active", &Fps::m_Active)
        .Field("m_Timer", &Fps::m_Timer);
    Engine::TypeRegistry::Register<RevisionSetter, QBTools::QBBehaviour>("VUDaza.RevisionSetter");
    // Method ties the string to a member function instead of a value, so the call can be found by
    // its name alone. Renaming the function is caught by the compiler; changing the string is not.
    Engine::TypeRegistry::Register<GameplayBars, QBTools::QBBehaviour>("VUDaza.GameplayBars")
        .Method("OnUIButton", &GameplayBars::OnUIButton);
    // The times that carry this name, TutorialInfoDisplayTime and TutorialInfoHeartBeatTime, are
    // columns of SettingsTBL and not fields of this component.
    Engine::TypeRegistry::Register<TutorialInfoScript, QBTools::QBBehaviour>("VUDaza.TutorialInfoScript")
        .Field("m_TutorialInfo", &TutorialInfoScript::m_TutorialInfo);

    // Tap targets and the interactive objects.
    Engine::TypeRegistry::Register<HitableObject, QBTools::QBBehaviour>("VUDaza.HitableObject")
        .Field("m_HitableByUser", &HitableObject::m_HitableByUser)
        .Field("m_DeactivateColliderAtHit", &HitableObject::m_DeactivateColliderAtHit)
        .Field("m_OnHitAnimation", &HitableObject::m_OnHitAnimation)
        .Field("m_OnHitAnimationStrength", &HitableObject::m_OnHitAnimationStrength)
        .Field("m_AutoHitTime", &HitableObject::m_AutoHitTime);
    // Despite its name, it derives from neither HitableObject nor InteractiveObject, so the fields
    // of those two do not apply to it.
    Engine::TypeRegistry::Register<InteractiveHitComp, QBTools::QBObject>("VUDaza.InteractiveHitComp");
    // The top of the interactive tree. InteractiveSprite and InteractiveActivator derive from it
    // directly, and the objectives and the map selector come in through InteractiveSprite. The two
    // flags are registered here once because all of these inherit them.
    Engine::TypeRegistry::Register<InteractiveObject, QBTools::QBBehaviour>("VUDaza.InteractiveObject")
        .Field("m_ApplyPostAnimation", &InteractiveObject::m_ApplyPostAnimation)
        .Field("m_ApplyOnRestore", &InteractiveObject::m_ApplyOnRestore);
    Engine::TypeRegistry::Register<InteractiveSprite, InteractiveObject>("VUDaza.InteractiveSprite")
        .Field("m_Sprite", &InteractiveSprite::m_Sprite);
    // Joins the three objective kinds below without adding a field. InteractiveMapSelector derives
    // from InteractiveSprite directly, so it has a sprite but is not an objective.
    Engine::TypeRegistry::Register<InteractiveBaseObjective, InteractiveSprite>("VUDaza.InteractiveBaseObjective");
    // m_Group is also a key of InteractiveGroupObjective. They are members of two sibling classes,
    // so renaming or retyping one leaves the other as it is.
    Engine::TypeRegistry::Register<InteractiveObjective, InteractiveBaseObjective>("VUDaza.InteractiveObjective")
        .Field("m_Group", &InteractiveObjective::m_Group)
        .Field("m_Priority", &InteractiveObjective::m_Priority)
        .Field("m_SoundToPlay", &InteractiveObjective::m_SoundToPlay);
    // The component key is m_Gesture with the prefix, while the column of EcoGestureTBL below is
    // plain Gesture; the two spellings are not interchangeable.
    Engine::TypeRegistry::Register<InteractiveEcoCitizenGesture, InteractiveBaseObjective>(
        "VUDaza.InteractiveEcoCitizenGesture")
        .Field("m_Gesture", &InteractiveEcoCitizenGesture::m_Gesture);
    Engine::TypeRegistry::Register<InteractiveGroupObjective, InteractiveBaseObjective>(
        "VUDaza.InteractiveGroupObjective")
        .Field("m_Group", &InteractiveGroupObjective::m_Group)
        .Field("m_ZoomToAveragePosition", &InteractiveGroupObjective::m_ZoomToAveragePosition);
    // Derives from InteractiveObject directly and so has no m_Sprite. m_SelfState and
    // m_OthersState are separate keys, which lets data give the object and the entries of m_Others
    // different values.
    Engine::TypeRegistry::Register<InteractiveActivator, InteractiveObject>("VUDaza.InteractiveActivator")
        .Field("m_OthersState", &InteractiveActivator::m_OthersState)
        .Field("m_Others", &InteractiveActivator::m_Others)
        .Field("m_SelfState", &InteractiveActivator::m_SelfState);
    // Not an InteractiveObject, although the name begins the same: its base is QBBehaviour, so
    // m_ApplyPostAnimation and m_ApplyOnRestore do not exist on it.
    Engine::TypeRegistry::Register<InteractiveInitializer, QBTools::QBBehaviour>("VUDaza.InteractiveInitializer");

    // The map-menu icons.
    Engine::TypeRegistry::Register<InteractiveMapSelector, InteractiveSprite>("VUDaza.InteractiveMapSelector")
        .Field("m_Map", &InteractiveMapSelector::m_Map);
    // The general margin and the portrait and landscape banner margins are three keys. A value
    // given for one is not carried over to the others by the registration.
    Engine::TypeRegistry::Register<KeepInScreen, QBTools::QBBehaviour>("VUDaza.KeepInScreen")
        .Field("m_MarginY", &KeepInScreen::m_MarginY)
        .Field("m_PortraitBannerMarginY", &KeepInScreen::m_PortraitBannerMarginY)
        .Field("m_LandscapeBannerMarginY", &KeepInScreen::m_LandscapeBannerMarginY);
    // Shares the key m_Map with InteractiveMapSelector, but neither class derives from the other,
    // so data sets the two separately.
    Engine::TypeRegistry::Register<MapActivator, QBTools::QBBehaviour>("VUDaza.MapActivator")
        .Field("m_Map", &MapActivator::m_Map);

    // Ambience and effects.
    Engine::TypeRegistry::Register<Spawner, QBTools::QBBehaviour>("VUDaza.Spawner")
        .Field("m_SpawnableObjects", &Spawner::m_SpawnableObjects)
        .Field("m_SpawnRate", &Spawner::m_SpawnRate)
        .Field("m_SpawnDeviationPercent", &Spawner::m_SpawnDeviationPercent)
        .Field("m_RotationZ", &Spawner::m_RotationZ);
    // Shares only the QBBehaviour base with Spawner and publishes no field, so the spawn rate,
    // deviation and rotation can be set on the Spawner alone.
    Engine::TypeRegistry::Register<Spawned, QBTools::QBBehaviour>("VUDaza.Spawned");
    Engine::TypeRegistry::Register<DestroyZone, QBTools::QBBehaviour>("VUDaza.DestroyZone");
    Engine::TypeRegistry::Register<FxPlayer, QBTools::QBBehaviour>("VUDaza.FxPlayer");
    // These four keys also exist on UI_BaseAnimator, but GameAnimation does not derive from it. A
    // key renamed on one class has to be renamed on the other by hand if they are to stay alike.
    Engine::TypeRegistry::Register<GameAnimation, QBTools::QBBehaviour>("VUDaza.GameAnimation")
        .Field("m_AnimationTime", &GameAnimation::m_AnimationTime)
        .Field("m_DeactivateAtCreation", &GameAnimation::m_DeactivateAtCreation)
        .Field("m_AnimateAtStart", &GameAnimation::m_AnimateAtStart)
        .Field("m_DeactivateAtAnimEnd", &GameAnimation::m_DeactivateAtAnimEnd);
    // Has no fields of its own here. RandomInteractiveFXTime and RandomInteractiveFXScreenMargin,
    // which carry its name, are columns of SettingsTBL.
    Engine::TypeRegistry::Register<RandomInteractiveFX, QBTools::QBObject>("VUDaza.RandomInteractiveFX");

    // The dormant service shells.
    Engine::TypeRegistry::Register<QBService_Facebook, Engine::Behaviour>("VUDaza.QBService_Facebook")
        .Field("m_TimeScale", &QBService_Facebook::m_TimeScale);
    // Banner, interstitial and rewarded units each come in a Demo_ and a QB_ version, all under
    // separate keys. The registration loads both sets alike and makes no choice between them.
    // These six keys have no m_ prefix, while m_Setup has one.
    Engine::TypeRegistry::Register<QBService_MoPub, Engine::Behaviour>("VUDaza.QBService_MoPub")
        .Field("Demo_BannerAdUnits", &QBService_MoPub::Demo_BannerAdUnits)
        .Field("Demo_InterstitialAdUnits", &QBService_MoPub::Demo_InterstitialAdUnits)
        .Field("Demo_RewardedAdUnits", &QBService_MoPub::Demo_RewardedAdUnits)
        .Field("QB_BannerAdUnits", &QBService_MoPub::QB_BannerAdUnits)
        .Field("QB_InterstitialAdUnits", &QBService_MoPub::QB_InterstitialAdUnits)
        .Field("QB_RewardedAdUnits", &QBService_MoPub::QB_RewardedAdUnits)
        .Field("m_Setup", &QBService_MoPub::m_Setup);
    Engine::TypeRegistry::Register<QBService_Mirvel, Engine::Behaviour>("VUDaza.QBService_Mirvel");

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
    // No column type is stated, because the pointer to member carries it and the cell is converted
    // to that. SheetDataFuzz shows the effect: the text 3 is meant for an int Count, and 1,2,3 for
    // a vector of int.
    Engine::TypeRegistry::Register<MapMenuSoundifierTBL, QBTools::BaseTBL>("VUDaza.MapMenuSoundifierTBL")
        .Field("Volume", &MapMenuSoundifierTBL::Volume)
        .Field("StartTime", &MapMenuSoundifierTBL::StartTime)
        .Field("FirstCharacterSounds", &MapMenuSoundifierTBL::FirstCharacterSounds)
        .Field("EcoGestures", &MapMenuSoundifierTBL::EcoGestures)
        .Field("Characters", &MapMenuSoundifierTBL::Characters)
        .Field("TimeRange", &MapMenuSoundifierTBL::TimeRange);
    // ColliderSizeMin is also a column of CameraTBL. The two are members of different row classes,
    // so a change in one sheet leaves the value in the other untouched.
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
    // Each sound has a named column instead of a row. A new volume therefore takes a member in
    // SoundVolumeTBL, a Field line here and a column in the sheet whose name equals the string.
    Engine::TypeRegistry::Register<SoundVolumeTBL, QBTools::BaseTBL>("VUDaza.SoundVolumeTBL")
        .Field("Harvest", &SoundVolumeTBL::Harvest)
        .Field("Fire", &SoundVolumeTBL::Fire)
        .Field("MapMoveTo", &SoundVolumeTBL::MapMoveTo)
        .Field("MapSelected", &SoundVolumeTBL::MapSelected)
        .Field("Solar", &SoundVolumeTBL::Solar)
        .Field("Poo", &SoundVolumeTBL::Poo)
        .Field("EcoCitizenComplete", &SoundVolumeTBL::EcoCitizenComplete)
        .Field("Bin", &SoundVolumeTBL::Bin);
    // Camera tuning is split between this row and CameraTBL: OrthoSizeBounds, StartCamPosition and
    // SnifferMoveCount are set per row here, while OrthoSizeMinGap and SnifferMoveTime are columns
    // there.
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
    // InterstitialTimeIntervalMin and InterstitialTimeIntervalMax are two independent columns.
    // Nothing in the registration keeps the minimum at or below the maximum, so that order rests
    // on the sheet and on the code that reads the row.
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
