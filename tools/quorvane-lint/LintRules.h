#pragma once
// The rules of the content lint, by name. Each check reads the content model and adds one failure per fault; the
// rule names are the third field of every failure line, so a test or a person can tell the faults apart.

#include "tools/quorvane-lint/ContentModel.h"
#include "tools/quorvane-lint/LintFailure.h"

#include <string>
#include <string_view>
#include <vector>

namespace QuorvaneLint
{

namespace Rule
{
// The engine's scene reader refuses the file (bad shape, unknown field, wrong field type, missing reference).
inline constexpr std::string_view SceneReader = "scene-reader";
// A component or node type that is not registered.
inline constexpr std::string_view RegisteredType = "registered-type";
// A template a state, the game or a map loads is missing or is not a one-object template named after its file.
inline constexpr std::string_view TemplateExists = "template-exists";
// An object the code looks up by name inside a template is missing or lacks the component the code takes from it.
inline constexpr std::string_view ObjectExists = "object-exists";
// A text id the code or a localizer reads is missing from a language table, or a table holds an id the other lacks.
inline constexpr std::string_view TextId = "text-id";
// A sprite, texture, text or other resource a component field names does not exist.
inline constexpr std::string_view ResourceExists = "resource-exists";
// An effect template "Game/FX/<EFx member>" is missing.
inline constexpr std::string_view FxTemplate = "fx-template";
// A sound key of the catalogue, or a clip an emitter names, has no clip.
inline constexpr std::string_view SoundClip = "sound-clip";
// CoreSystems lacks a persistent object or component the game finds there.
inline constexpr std::string_view CoreSystems = "core-systems";
// "Scalable" on more than the one scaled node of a screen.
inline constexpr std::string_view Scalable = "scalable";
// A control of Settings whose name contains "Sound" but is not one of the two sound buttons.
inline constexpr std::string_view SettingsSound = "settings-sound";
// A popup button word (Cancel, Retry, Validate, Close) in the name of a popup object that is not a button.
inline constexpr std::string_view PopUpWord = "popup-word";
// A control on a road the screens leave broken: "Pause" or "Back" on the game screen, "Pause" on the play screen,
// "Close" inside the credits view.
inline constexpr std::string_view DispatchWord = "dispatch-word";
// An EMap, EGameState or EBattery member name on an object of a screen where it does not select that member.
inline constexpr std::string_view EnumName = "enum-name";
// "Prev" or "Next" in the main menu outside the "Level" selector.
inline constexpr std::string_view LevelArrows = "level-arrows";
// A button, toggle or input field that is not active at load (its object, an ancestor or itself disabled).
inline constexpr std::string_view ActiveControl = "active-control";
// The scene manager is not on the first object of a map scene, is missing, is not alone, or is not the game form on
// a playable map.
inline constexpr std::string_view SceneManagerFirst = "scene-manager-first";
// Character names: "Objective_<Name>", unique per map.
inline constexpr std::string_view ObjectiveName = "objective-name";
// Groups of characters: two or more members, one reward with an activator; the heads-up markers' "Key".
inline constexpr std::string_view Group = "group";
// Initializer chains: one objective each, reachable by the activators below the initializer, no nesting.
inline constexpr std::string_view Initializer = "initializer";
// A tap target: the HitableObject before the interactives on its object.
inline constexpr std::string_view HitableFirst = "hitable-first";
} // namespace Rule

// Collects the failures of a run, in the order the rules find them.
class LintReport
{
public:
    void Fail(std::string_view file, std::string_view object, std::string_view rule, std::string what);
    const std::vector<LintFailure>& Failures() const { return m_Failures; }

private:
    std::vector<LintFailure> m_Failures;
};

// ---- rule groups (one source file each) ----

// The engine's reader and the type registry over every file; marks the files the game could not load
// (ReaderRules.cpp).
void CheckReader(ContentModel& content, LintReport& report);
// Templates, objects by name, effects, CoreSystems (LookupRules.cpp).
void CheckLookups(const ContentModel& content, LintReport& report);
// Text ids in both languages (TextRules.cpp).
void CheckTexts(const ContentModel& content, LintReport& report);
// Every resource a field names: clips under sound-clip, templates under template-exists (ResourceRules.cpp).
void CheckResources(const ContentModel& content, LintReport& report);
// Clips for every sound key and emitter (SoundRules.cpp).
void CheckSounds(const ContentModel& content, LintReport& report);
// Names that would match by accident, active controls (MatchRules.cpp).
void CheckMatches(const ContentModel& content, LintReport& report);
// The map scenes' managers, characters, groups, initializers and tap targets (SceneRules.cpp).
void CheckScenes(const ContentModel& content, LintReport& report);

// The text ids the code reads by name: popups, prompts, the map end and unlock texts, the clue popups.
const std::vector<std::string>& FixedTextIds();
// The character objectives of a map scene (objects holding an InteractiveObjective), in file order.
std::vector<const LintObject*> Characters(const ContentFile& scene);
// The header name of a character: without "Objective_", cut at the first "__" (as the heads-up bar shows it).
std::string HeaderName(const std::string& objectName);

} // namespace QuorvaneLint
