/*
 * Builds in code what the heads-up components expect from an authored scene, under the names by
 * which they look their parts up. A test first replaces the sheets and texts, then creates
 * characters, gestures and rewards, and calls MakeHud last, as the bars build their entries from
 * that data when they start. From then on m_Bars leads to everything: Bar() gives the bar in use,
 * Part finds an object below it, PressShown clicks a visible button and Hit plays a find. Bars,
 * map selectors and localization keep static state, which is cleared when a test ends.
 */
#pragma once
// The fixture of the heads-up tests: the interactive fixture's map with a heads-up display built in code (the two
// bars with their scroll views, buttons and clue panels, and the entry templates, whose entry buttons are bound to
// GameplayBars::OnUIButton as the authored templates bind them), map icons built in code, fixture sheets and a
// fixture English table.

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollView.h"
#include "framework/data/localization/Localization.h"
#include "framework/data/localization/TextSizer.h"
#include "game/app/DC_Launcher.h"
#include "game/data/ProgressionSave.h"
#include "game/gameplay/Filler.h"
#include "game/gameplay/GameplayBars.h"
#include "game/gameplay/InteractiveMapSelector.h"
#include "game/gameplay/KeepInScreen.h"
#include "tests/game/gameplay/InteractiveFixture.h"
#include "tests/game/gameplay/TargetBuilder.h"
#include "tests/support/UiPointer.h"

#include <map>
#include <nlohmann/json.hpp>

namespace MapTests
{

using Engine::RectNode;
using VUDaza::GameplayBar;
using VUDaza::GameplayBars;
using SceneObjectPtr = Engine::Ptr<Engine::SceneObject>;

class HudFixture : public InteractiveFixture
{
protected:
    // This state is static and would reach the next test otherwise. The derived destructor runs
    // before the base's, so the reset happens while the interactive fixture still stands.
    ~HudFixture() override
    {
        GameplayBars::ResetForTests();
        VUDaza::InteractiveMapSelector::ResetForTests();
        QBTools::Localization::ResetForTests();
    }

    // The fixture sheets with `changes` merged over them (a sheet in `changes` replaces the fixture's).
    static void UseHudSheets(nlohmann::json changes = nlohmann::json::object())
    {
        // An unreadable file gives an empty object, and the lines below then create the few sheets
        // and rows they name.
        nlohmann::json sheets =
            nlohmann::json::parse(Engine::FileSystem::ReadFile(FixturePath("MapSheets.json")).value_or("{}"));
        // The order of these rows is the order of the gesture entries in the bar. A kind with no
        // gesture in the scene gets no entry, as Car shows in the tests.
        sheets["EcoGesture"] = {{{"Gesture", "Car"}}, {{"Gesture", "Bus"}}, {{"Gesture", "Bike"}}};
        // Only these fields of the first Settings row are changed; its others stay as in the file.
        // The times are in seconds.
        sheets["Settings"][0]["GestureFirstDisplayTime"] = 2;
        sheets["Settings"][0]["GestureSecondDisplayTime"] = 1;
        sheets["Settings"][0]["ObjectiveSpriteSizeCoef"] = 0.8;
        sheets["Settings"][0]["TutorialRandomClueTime"] = 3;
        sheets["LevelDesign"].push_back({{"Map", "VieuxPort"}, {"SnifferMoveCount", 2}});
        // Merged last, so a sheet passed in wins over the values set above, including the
        // LevelDesign row just added.
        for (const auto& [name, sheet] : changes.items())
            sheets[name] = sheet;
        UseSheets(sheets.dump());
    }

    // The English table of the map: one text per id.
    void UseTexts(const std::map<std::string, std::string>& texts)
    {
        namespace fs = std::filesystem;
        const fs::path dir = fs::path(Engine::Application::ContentPath()) / "Resources" / "Localization";
        // The folder is emptied first, so a second call leaves no texts of the former table
        // behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Ids and texts are written as they are, without escaping. Characters such as an
        // ampersand, a less-than sign or a double quote would break the file.
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
        for (const auto& [id, text] : texts)
            xml += "  <Text Id=\"" + id + "\" Value=\"" + text + "\" />\n";
        Engine::FileSystem::WriteFileAtomic((dir / "English.xml").string(), xml + "</Localization>\n");
        // ASSERT_TRUE returns from this helper and not from the test, and needs the function to
        // return void. The test goes on after a failure here, but is marked as failed.
        ASSERT_TRUE(QBTools::Localization::LoadLanguage("English"));
    }

    // The base of the other builders: a named rectangle whose size delta is set, with the anchors
    // left as created.
    static SceneObjectPtr Rect(const std::string& name, const SceneObjectPtr& parent, Vector2 size = Vector2(100, 100))
    {
        const SceneObjectPtr obj = RectNode::CreateObject(name, parent);
        RectNode::Of(obj)->SetSizeDelta(size);
        return obj;
    }
    // The image comes along with the button to give it something to draw. Presses in these tests
    // call the button directly and do not depend on its size.
    static SceneObjectPtr Button(const std::string& name, const SceneObjectPtr& parent)
    {
        const SceneObjectPtr obj = Rect(name, parent, Vector2(40, 40));
        obj->AddComponent<Engine::Image>();
        obj->AddComponent<Engine::Button>();
        return obj;
    }
    static SceneObjectPtr Label(const std::string& name, const SceneObjectPtr& parent)
    {
        const SceneObjectPtr obj = Rect(name, parent);
        obj->AddComponent<Engine::RichTextLabel>();
        return obj;
    }

    // A bar: a scroll view of 600 x 200 whose content holds "Basic", "EcoCitizen" and "Maps", with its fixed buttons.
    static void MakeBar(const std::string& name, const SceneObjectPtr& hud, bool vertical)
    {
        const SceneObjectPtr bar = Rect(name, hud, Vector2(600, 200));
        // Larger than the 600 x 200 view on both axes, so there is room to scroll whichever axis
        // the bar uses.
        const SceneObjectPtr content = Rect("Content", bar, Vector2(2000, 2000));
        const auto scroll = bar->AddComponent<Engine::ScrollView>();
        scroll->SetContent(RectNode::Of(content));
        // Each bar scrolls along one axis: the portrait one vertically, the landscape one
        // horizontally.
        scroll->SetHorizontal(!vertical);
        scroll->SetVertical(vertical);
        Rect("Basic", content, Vector2(1000, 100));
        Rect("EcoCitizen", content, Vector2(1000, 100));
        Rect("Maps", content, Vector2(1000, 100));
        for (const char* button : {"Home", "Settings", "SoundOn", "SoundOff"})
            Button(button, bar);
        Rect("Title", bar);
        Rect("Sound", bar);
        // Info and the voucher sit under Ender, so hiding it takes both out of reach together.
        const SceneObjectPtr ender = Rect("Ender", bar);
        Button("Info", ender);
        Button("AirportVoucher", ender);
    }
    // Both orientations get the same parts, so a test runs the same way on either panel. The bar
    // decides later which of them are visible.
    static void MakeClue(const std::string& name, const SceneObjectPtr& hud)
    {
        const SceneObjectPtr clue = Rect(name, hud, Vector2(400, 300));
        Label("ClueText", clue);
        Rect("Background", clue)->AddComponent<QBTools::UI::TextSizer>();
        Button("Prev", clue);
        // All the next buttons are built side by side, and the bar shows the one that fits the
        // page, or none.
        for (const char* next : {"Next", "UnlockClue", "UnlockSolution", "UnlockClue_WatchAd", "UnlockSolution_WatchAd",
                                 "MagnifyingGlass", "CheatMagnifyingGlass", "Close"})
            Button(next, clue);
        const SceneObjectPtr header = Rect("Header", clue);
        header->AddComponent<QBTools::UI::TextSizer>();
        Label("HeaderText", header);
    }
    // An entry template with a "Sprite" button bound to the heads-up component, and the named parts.
    static SceneObjectPtr MakeEntry(const std::string& name, const SceneObjectPtr& templates, const SceneObjectPtr& hud,
                                    std::initializer_list<const char*> parts)
    {
        const SceneObjectPtr entry = Rect(name, templates, Vector2(80, 80));
        const SceneObjectPtr sprite = Button("Sprite", entry);
        // Targets and methods are parallel lists: entry i of one belongs to entry i of the other,
        // so both get one item. Entries cloned from the template carry the binding along, which is
        // what makes their Sprite clickable.
        Engine::PersistentCalls& calls = sprite->GetComponent<Engine::Button>()->OnClickCalls();
        calls.targets.push_back(hud);
        calls.methods.push_back("VUDaza.GameplayBars.OnUIButton");
        for (const char* part : parts)
            Rect(part, entry, Vector2(20, 20));
        return entry;
    }

    // The heads-up display with every authored part (changed by `edit` before it starts), and its first frame.
    SceneObjectPtr MakeHud(const std::function<void(const SceneObjectPtr&)>& edit = nullptr)
    {
        const SceneObjectPtr hud = RectNode::CreateObject("HUD");
        // Inactive while it is built, so that GameplayBars does not start before all its parts
        // exist.
        hud->SetActive(false);
        MakeBar("Landscape", hud, false);
        MakeBar("Portrait", hud, true);
        MakeClue("ClueLandscape", hud);
        MakeClue("CluePortrait", hud);
        // The templates are sources for the entries; the heads-up display hides this object
        // itself.
        const SceneObjectPtr templates = Rect("Templates", hud);
        MakeEntry("ObjectiveTemplate", templates, hud, {"Underline", "CheckMark"});
        const SceneObjectPtr gesture =
            MakeEntry("EcoCitizenGestureTemplate", templates, hud, {"Underline", "CheckMark"});
        // The label is inside Counter, so showing or hiding Counter does the same to its text.
        Label("CounterText", Rect("Counter", gesture));
        // Start markers have a Key, the end markers below do not. The key shown for an incomplete
        // group therefore comes from the start marker.
        for (const char* marker : {"GroupStartLandscapeTemplate", "GroupStartPortraitTemplate"})
        {
            const SceneObjectPtr start = Rect(marker, templates);
            Rect("Sprite", start);
            Rect("Key", start, Vector2(10, 10));
        }
        for (const char* marker : {"GroupEndLandscapeTemplate", "GroupEndPortraitTemplate"})
            Rect("Sprite", Rect(marker, templates));
        for (const char* map : {"MapSelectorTemplatePortrait", "MapSelectorTemplateLandscape"})
        {
            const SceneObjectPtr entry = MakeEntry(map, templates, hud, {"Play", "Locked"});
            Rect("Filler", entry)->AddComponent<Engine::Image>();
            Label("MapName", entry);
        }
        // Runs before the component is added, so a test can remove or resize parts and have the
        // start see the change.
        if (edit) edit(hud);
        m_Bars = hud->AddComponent<GameplayBars>();
        // Activation lets the component start, and the single frame after it completes the first
        // update, so the bar is chosen and filled on return.
        hud->SetActive(true);
        RunFrames(1);
        return hud;
    }

    // A map selector on a tap target at `at` (an icon, with its KeepInScreen and authored parts, when `icon`), with
    // the map's icon picture, started at once.
    static Engine::Ptr<VUDaza::InteractiveMapSelector> MapIcon(VUDaza::Const::EMap map, Vector3 at, bool icon = true)
    {
        const auto object = Engine::SceneObject::Create(Engine::EnumName(map));
        // Kept inactive until m_Map and m_Sprite are set, as the selector starts with the
        // activation at the end and needs both by then.
        object->SetActive(false);
        object->GetNode().SetPosition(at);
        object->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(1, 1, 0.5f));
        // Without the icon the object is a bare tap target with a selector, for tests that need no
        // visible parts.
        if (icon)
        {
            Engine::SceneObject::Create("Locked", &object->GetNode());
            Engine::SceneObject::Create("Play", &object->GetNode());
            const auto filler = Engine::SceneObject::Create("Filler", &object->GetNode());
            filler->AddComponent<Engine::SpriteRenderer>();
            filler->AddComponent<VUDaza::Filler>();
            const auto progression = Engine::SceneObject::Create("Progression", &object->GetNode());
            // Both labels are named Text and are told apart by the parent they sit under, so these
            // two parent names matter.
            Label("Text", Rect("CharactersObjectives", progression));
            Label("Text", Rect("EcoCitizenObjectives", progression));
            Label("Time", progression);
            object->AddComponent<VUDaza::KeepInScreen>();
        }
        const auto target = object->AddComponent<HitableObject>();
        target->m_OnHitAnimation = VUDaza::Const::EAnimation::None;
        const auto selector = object->AddComponent<VUDaza::InteractiveMapSelector>();
        selector->m_Map = map;
        // The picture is found by the map's enum name, so a sprite of that name has to exist in
        // the fixture content.
        selector->m_Sprite = Engine::Resources::Load<Engine::Sprite>("Art/MapIcons/" + Engine::EnumName(map));
        object->SetActive(true);
        return selector;
    }

    // A character of `group` on a tap target at `at`.
    static Engine::Ptr<InteractiveObjective> Character(const std::string& name, int group, int priority, Vector3 at)
    {
        // The group and priority are set in the callback that MakeTarget runs on the new
        // component. The entry order depends on them: group first, then priority.
        return GameplayTests::MakeTarget<InteractiveObjective>(name, at, true,
                                                               [group, priority](InteractiveObjective& character)
                                                               {
                                                                   character.m_Group = group;
                                                                   character.m_Priority = priority;
                                                               });
    }
    // Gestures have no group or priority. Those of one kind share an entry and a counter, and the
    // name serves to tell them apart in the save key.
    static Engine::Ptr<VUDaza::InteractiveEcoCitizenGesture> Gesture(const std::string& name,
                                                                     VUDaza::Const::EEcoCitizenGesture kind, Vector3 at)
    {
        return GameplayTests::MakeTarget<VUDaza::InteractiveEcoCitizenGesture>(
            name, at, true, [kind](VUDaza::InteractiveEcoCitizenGesture& gesture) { gesture.m_Gesture = kind; });
    }
    // A group reward of `group`, hit by code only.
    static Engine::Ptr<VUDaza::InteractiveGroupObjective> Reward(const std::string& name, int group, Vector3 at)
    {
        return GameplayTests::MakeTarget<VUDaza::InteractiveGroupObjective>(
            name, at, false, [group](VUDaza::InteractiveGroupObjective& reward) { reward.m_Group = group; });
    }
    // Calls the target's handler directly, with no pointer, camera or ray involved. The objective
    // must sit on an object with a HitableObject, as those from the builders above do.
    static void Hit(const Engine::Ptr<InteractiveBaseObjective>& objective)
    {
        const auto target = objective->GetSceneObject()->GetComponent<HitableObject>();
        target->OnHit(objective->GetSceneObject(), false);
    }
    // Kiosk mode is the launcher's m_Airport flag. The lookup covers active objects, so
    // CoreSystems must be active, and the flag affects clues set after the call.
    static void SetKiosk(bool kiosk)
    {
        QuorvaneTest::FindActiveObject("CoreSystems")->GetComponent<VUDaza::DC_Launcher>()->m_Airport = kiosk;
    }
    // Needs MakeHud first. The current bar changes with the screen's shape, so a result kept
    // across a resolution change may belong to the bar that is now hidden.
    Engine::Ptr<GameplayBar> Bar() const { return m_Bars->CurrentBar(); }
    // Presses the shown button named `name` of the current clue panel or bar.
    static bool PressShown(const SceneObjectPtr& root, const std::string& name)
    {
        const SceneObjectPtr obj = QBTools::Finder::FindSceneObject(root, name);
        // Checks the whole chain of parents, so a button inside a closed panel or a hidden Ender
        // counts as not shown. The caller gets false and nothing is pressed.
        if (!obj || !obj->ActiveInHierarchy()) return false;
        obj->GetComponent<Engine::Button>()->Press();
        return true;
    }
    // Searches below direct children too: Info is found from the bar's root although it sits under
    // Ender. The result is null when nothing has that name, so a test that expects a part to be
    // missing has to check it before use.
    static SceneObjectPtr Part(const SceneObjectPtr& root, const std::string& name)
    {
        return QBTools::Finder::FindSceneObject(root, name);
    }

    // Empty until MakeHud has run, and false again once the heads-up object is destroyed.
    Engine::Ptr<GameplayBars> m_Bars;
};

} // namespace MapTests
