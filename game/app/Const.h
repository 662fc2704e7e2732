#pragma once
// The game's constant enumerations. Member names double as identifiers: EMap names are scene names, state
// enumerations are state references, sound-key names build resource paths. `Count` stands for none or for the
// current one wherever a member of that name exists.

#include "engine/base/Enum.h"

namespace VUDaza::Const
{

// ---- maps and progress ----

// The map menu and the eleven playable maps; the member name is the scene name. InteractiveTester is a test scene.
QB_ENUM(EMap, int, MapMenu = 0, Basilique = 1, Calanques = 2, BrellacStreet = 3, PanierStreet = 4, VieuxPort = 5,
        Airport = 6, IfCastle = 7, Studio = 8, Mucem = 9, Submarine = 10, VallonDesAuffes = 11, Count = 12,
        InteractiveTester = 13)

// Where a map stands: FirstPlay --end--> EndedOnce --replay--> Replay --end--> EndedAgain --replay--> Replay.
QB_ENUM(EMapState, int, FirstPlay = 0, EndedOnce = 1, Replay = 2, EndedAgain = 3)

QB_ENUM(EEcoCitizenGesture, int, Bike = 0, Car = 1, Bus = 2, Subway = 3, ElectricCar = 4, Water = 5, Solar = 6,
        Bulb = 7, Flower = 8, Harvest = 9, Bin = 10, Recycling = 11, Poo = 12, Citizenship = 13, Fire = 14,
        GreenBin = 15, YellowBin = 16, GrayBin = 17, Count = 18)

// ---- application flow ----

QB_ENUM(EAppState, int, MainMenu = 0, Settings = 1, AirportSettings = 2, Credits = 3, Game = 4, Count = 5)

// The developer start state of the application (DC_Launcher); only Game starts anything.
QB_ENUM(EStartState, int, Game = 0)

QB_ENUM(EGameState, int, Loading = 0, Unloading = 1, Play = 2, Info = 3, Tutorial = 4, GreenBin = 5, YellowBin = 6,
        GrayBin = 7)

// States and popups shared by several screens.
QB_ENUM(ECommonState, int, Pause = 0, Error = 1, MapUnlock = 2, MapEnd = 3, LockedMap = 4, RateGame = 6)

// Keys of the state exchange table: AppState (an EAppState), PreCreditsState (the state that opened the credits),
// CreditsPartnersOnly (bool), LevelToLoad (an EMap).
QB_ENUM(EStateExchange, int, AppState = 0, PreCreditsState = 1, CreditsPartnersOnly = 2, LevelToLoad = 3, Count = 4)

// The game's named roots (Finder references; the member name is the root object's name): Game, the gameplay root
// made while the game's application state is entered; Canvas, the parent of every screen template and of the fader.
QB_ENUM(ERoot, int, Game = 0, Canvas = 1)

// The game's sub state machines (the game state machine is "Game").
QB_ENUM(ESubFsm, int, Game = 0)
// Messages a game state machine sends to the state that owns it.
QB_ENUM(EGameMessage, int, GameLoaded = 0, GameEnded = 1, GameTerminated = 2)
// Popup button objects bear these names.
QB_ENUM(EPopUpButton, int, Cancel = 0, Retry = 1, Validate = 2, Close = 3)

// ---- services and devices ----

QB_ENUM(EAnalyticEvent, int, TutorialStart = 0, TutorialEnd = 1, Revision = 2, RateGame = 3, GameStarted = 4,
        GameEnded = 5, DailyRewardCollected = 8, Collected = 9, AdResult = 10, ResetMap = 11, MapTime = 12)

// The store flavour of the build.
QB_ENUM(EMarket, int, Default = 0)
// Performance level chosen in the settings.
QB_ENUM(EBattery, int, Adaptative = 0, HighPerf = 1, LowPerf = 2)

QB_ENUM(ELayer, int, Default = 0, TransparentFX = 1, IgnoreRaycast = 2, Water = 4, UI = 5, Spawned = 8, DestroyZone = 9,
        Interactive = 10, CameraWall = 12, Camera = 13, UIInactive = 20)

// ---- sound keys ----

// The sound types of the mixer-based audio engine; the main save keeps one volume per member name.
QB_ENUM(ESoundType, int, Sfx = 0, Music = 1, Ambient = 2, Menu = 3, Voice = 4)

// The character voices ("Sound/Objectives/" + member name).
QB_ENUM(ECharacterSound, int, Man_0, Man_1, Man_2, Man_3, Man_4, Man_5, Man_6, Man_7, Man_8, Man_9, Man_10, Man_11,
        Man_12, Man_13, Woman_0, Woman_1, Woman_2, Woman_3, Woman_4, Woman_5, Woman_6, Woman_7, Woman_8, Woman_9,
        Woman_10, Woman_11, Woman_12, Count)

// The sound catalogue's keys (SoundPlayer). A key is a member together with its enumeration: EObjectiveSound Group and
// EFeedbackSound LockedMap, both 6, are two sounds.
// Map and clue feedback ("Sound/Feedbacks/" + member name; MapMoveTo is a set of five).
QB_ENUM(EFeedbackSound, int, ActionInProgress = 0, EcoCitizenComplete = 1, ClueRequest = 2, ClueGranted = 3,
        ClueFailed = 4, MapMoveTo = 5, LockedMap = 6, MapSelected = 7, Count = 8)
// The voice of a found objective ("Sound/Objectives/" + member name; Man and Woman draw from the character voices).
QB_ENUM(EObjectiveSound, int, Other = 0, Man = 1, Woman = 2, GabianMan = 3, BirdMan = 4, Dolphin = 5, Group = 6,
        Count = 7)
// The sorting-bin sounds ("Sound/EcoCitizenGestures/" + member name).
QB_ENUM(EBinSound, int, Bin_0 = 0, Bin_1 = 1, Bin_2 = 2, Bin_3 = 3, Bin_4 = 4, Count = 5)
// Menu sounds ("Sound/Menu/" + member name).
QB_ENUM(EMenuSound, int, Clic = 0, Count = 1)
// Musics ("Sound/Music/" + member name).
QB_ENUM(EMusic, int, Automation = 0, Count = 1)

} // namespace VUDaza::Const
