#pragma once
// The fixture of the popup and comic-strip tests: the shipped core scene over a content folder that is the shipped
// one (linked, not copied) plus small fixture templates and an English language table, the game's tuning sheets
// replaced at will, and the root run until the map menu shows. Templates are written with the builders below: each
// control gets a place of its own on the screen, so that presses through the event system reach exactly it.

#include "engine/io/FileSystem.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/core/FSM.h"
#include "game/app/BlackFader.h"
#include "game/app/GameAppState.h"
#include "game/app/Main.h"
#include "tests/game/data/GameDataFixture.h"
#include "tests/support/UiPointer.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ScreenTests
{

using nlohmann::json;

class ScreenFixture : public GameDataTests::GameDataFixture
{
protected:
    ~ScreenFixture() override { VUDaza::Main::ResetForTests(); }

    // ---- template builders (the JSON of scene and template files)
    // A rectangle of 160 x 60 at its own place of a grid over the screen.
    json Rect(const std::string& name, json components = json::array(), json children = json::array(),
              bool active = true)
    {
        const int slot = m_NextSlot++;
        return {{"name", name},
                {"layer", 5},
                {"active", active},
                {"node",
                 {{"type", "Engine.RectNode"},
                  {"fields",
                   {{"m_AnchorMin", {0, 0}},
                    {"m_AnchorMax", {0, 0}},
                    {"m_SizeDelta", {160, 60}},
                    {"m_AnchoredPosition", {100 + 200 * (slot % 9), 50 + 80 * (slot / 9)}}}}}},
                {"components", std::move(components)},
                {"children", std::move(children)}};
    }
    json Button(const std::string& name, json children = json::array())
    {
        return Rect(name, json::array({{{"type", "Engine.Image"}}, {{"type", "Engine.Button"}}}), std::move(children));
    }
    json Label(const std::string& name) { return Rect(name, json::array({{{"type", "Engine.RichTextLabel"}}})); }
    json Picture(const std::string& name) { return Rect(name, json::array({{{"type", "Engine.Image"}}})); }
    // A GUI template: a full-screen root named `name` holding `children`.
    static std::string Template(const std::string& name, const json& children)
    {
        const json root = {
            {"name", name},
            {"layer", 5},
            {"node", {{"type", "Engine.RectNode"}, {"fields", {{"m_AnchorMin", {0, 0}}, {"m_AnchorMax", {1, 1}}}}}},
            {"children", children}};
        return json::array({root}).dump(2);
    }
    // The English table: one Text element per id.
    static std::string Texts(const std::map<std::string, std::string>& texts)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
        for (const auto& [id, text] : texts)
            xml += "  <Text Id=\"" + id + "\" Value=\"" + text + "\" />\n";
        return xml + "</Localization>\n";
    }

    // The content folder: the shipped content linked entry by entry, with `files` (paths below the content folder)
    // in place of what it ships there. Then the core scene is loaded and run until the map menu shows.
    void Start(const std::map<std::string, std::string>& files)
    {
        Link(QuorvaneTest::SourceContentPath(), m_Content.Path(), "", files);
        for (const auto& [path, text] : files)
            m_Content.Write(path, text);
        Engine::Application::SetContentPath(m_Content.Path());
        Engine::SceneManager::LoadScene("CoreSystems");
        RunFrames(3);
        // The core scene starts black.
        VUDaza::BlackFader::FadeOut({}, 0.5f);
        RunFrames(40);
        m_GameFsm = VUDaza::GameAppState::ActiveInstance()->GetGameFsm(0);
        ASSERT_EQ(GameTop(), Engine::Value(VUDaza::Const::EAppState::MainMenu));
        m_Log.Clear();
    }

    // The game state machine.
    const Engine::Ptr<QBTools::FSM>& GameFsm() const { return m_GameFsm; }
    Engine::Value GameTop() const { return m_GameFsm->TopStateReference(); }
    template <class T>
    Engine::Ptr<T> GameState(const Engine::Value& reference) const
    {
        return m_GameFsm->GetState(reference).As<T>();
    }
    static Engine::Value AppTop() { return VUDaza::Main::ApplicationFsm()->TopStateReference(); }

    // The first active object named `name` (holding a GUI rectangle when `gui`): the objects kept across loads
    // first, where the screens put their GUIs, then the loaded scenes, whose heads-up canvas and map objects share
    // names with the screens' parts.
    static Engine::Ptr<Engine::SceneObject> Shown(std::string_view name, bool gui = false)
    {
        Engine::Ptr<Engine::SceneObject> found;
        std::function<void(const Engine::Ptr<Engine::SceneObject>&)> search =
            [&](const Engine::Ptr<Engine::SceneObject>& obj)
        {
            if (found || !obj || !obj->ActiveSelf()) return;
            if (obj->Name() == name && (!gui || Engine::RectNode::Of(*obj))) found = obj;
            for (const auto& child : obj->GetNode().Children())
                search(child);
        };
        Engine::World& world = Engine::World::Get();
        if (const auto kept = world.PersistentSceneIfAny())
            for (const auto& root : kept->Roots())
                search(root);
        for (const auto& scene : world.Scenes())
            for (const auto& root : scene->Roots())
                search(root);
        return found;
    }
    static std::string ShownText(std::string_view name)
    {
        const Engine::Ptr<Engine::SceneObject> obj = Shown(name);
        const Engine::Ptr<Engine::RichTextLabel> label = obj ? obj->GetComponent<Engine::RichTextLabel>() : nullptr;
        return label ? label->Text() : "(none)";
    }
    // The names of the rows of the shown list view's "Content", in order.
    static std::vector<std::string> ContentRows()
    {
        std::vector<std::string> rows;
        if (const Engine::Ptr<Engine::SceneObject> content = Shown("Content"))
            for (const auto& child : content->GetNode().Children())
                rows.push_back(child->Name());
        return rows;
    }
    // Taps the centre of the GUI object Shown(name, true).
    bool Press(std::string_view name)
    {
        const Engine::Ptr<Engine::SceneObject> obj = Shown(name, true);
        if (!obj) return false;
        QuorvaneTest::Tap(*m_Player, QuorvaneTest::ScreenCenter(*Engine::RectNode::Of(*obj)));
        return true;
    }

    QuorvaneTest::TempDir m_Content;

private:
    // Links each entry of `from`/`dir` into `to`/`dir`, going down (with real folders) only where a fixture file goes.
    static void Link(const std::string& from, const std::string& to, const std::string& dir,
                     const std::map<std::string, std::string>& files)
    {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(to) / dir);
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(from) / dir))
        {
            const std::string rel = (fs::path(dir) / entry.path().filename()).generic_string();
            bool holdsFixture = false;
            for (const auto& [path, text] : files)
                holdsFixture = holdsFixture || path == rel || path.starts_with(rel + "/");
            if (!holdsFixture)
                fs::create_symlink(entry.path(), fs::path(to) / rel);
            else if (entry.is_directory())
                Link(from, to, rel, files);
        }
    }

    int m_NextSlot = 0;
    Engine::Ptr<QBTools::FSM> m_GameFsm;
};

} // namespace ScreenTests
