/*
 * Loads templates from JSON files and checks the difference between a template's own objects and
 * the copies made from them. A small behaviour is registered under a type name that the JSON uses,
 * with one field for each kind of reference, and it counts its creation hook in a global. Loading
 * must fill in the fields without running that hook, while each copy runs it once with its final
 * name already set. Bad files must give an empty result and a logged reason.
 */
#include "engine/resources/Template.h"

#include "engine/base/TypeRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

namespace
{

using Engine::Ptr;
using Engine::SceneObject;
using Engine::Template;

// Shared by all `Marker` objects, so the fixture sets it back to zero for each test.
int g_Created = 0;

class Marker : public Engine::Behaviour
{
public:
    void OnCreate() override
    {
        ++g_Created;
        // Saved inside the hook because a look at the name afterwards could not tell whether it
        // was set before or after the hook ran.
        m_NameAtCreate = Name();
    }

    std::string m_Label;
    Ptr<Engine::Sprite> m_Icon;
    Ptr<SceneObject> m_Partner;
    Ptr<Template> m_Next;
    std::string m_NameAtCreate;
};

class TemplateTest : public QuorvaneTest::TestEnvironment
{
protected:
    TemplateTest()
    {
        g_Created = 0;
        // Must come before any load of a template that uses "Tests.Marker", since the JSON names
        // both the type and its fields by these strings.
        Engine::TypeRegistry::Register<Marker, Engine::Behaviour>("Tests.Marker")
            .Field("m_Label", &Marker::m_Label)
            .Field("m_Icon", &Marker::m_Icon)
            .Field("m_Partner", &Marker::m_Partner)
            .Field("m_Next", &Marker::m_Next);
        Engine::Application::SetContentPath(m_Content.Path());
        const std::vector<uint8_t> pixel = {10, 20, 30, 255};
        const Engine::ByteArray png = Engine::Texture2D::EncodePNG(1, 1, pixel);
        Write("UI/Icon.png", std::string(reinterpret_cast<const char*>(png.Data()), png.Length()));
        // The two references are resolved differently: "UI/Icon" is a resource path, while
        // "Door/Handle" is a path within the template that starts at its root's name.
        Write("Door.json", R"([{
            "name": "Door",
            "components": [{ "type": "Tests.Marker",
                             "fields": { "m_Label": "door", "m_Icon": "UI/Icon", "m_Partner": "Door/Handle" } }],
            "children": [{ "name": "Handle" }]
        }])");
    }

    void Write(const std::string& relative, const std::string& bytes) const
    {
        m_Content.Write("Resources/" + relative, bytes);
    }

    QuorvaneTest::TempDir m_Content;
};

TEST_F(TemplateTest, TheTemplateObjectIsAnAssetWhoseHooksNeverRun)
{
    const Ptr<Template> door = Engine::Resources::Load<Template>("Door");
    ASSERT_TRUE(door) << testing::PrintToString(m_Log.Errors());
    const Ptr<Marker> marker = door->Root()->GetComponent<Marker>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(g_Created, 0);
    EXPECT_EQ(marker->m_Label, "door");
    EXPECT_EQ(marker->m_Icon, Engine::Resources::Load<Engine::Sprite>("UI/Icon")) << "resolved by resource path";
    EXPECT_EQ(marker->m_Partner, door->Root()->GetNode().GetChild(0)->GetSceneObject());
    // Asking for a component type gives the one on the template's root, the same object as above.
    EXPECT_EQ(Engine::Resources::Load<Marker>("Door"), marker) << "a component type loads from the template";
}

TEST_F(TemplateTest, ClonesAreNamedBeforeTheirHooksAndReferToTheirOwnParts)
{
    const Ptr<Template> door = Engine::Resources::Load<Template>("Door");
    ASSERT_TRUE(door);
    const Ptr<SceneObject> parent = SceneObject::Create("Street");

    // Three ways to copy: into the active scene, under a parent, and through the general function
    // applied to the root. All must give the same result.
    const Ptr<SceneObject> fresh = door->Instantiate();
    const Ptr<SceneObject> placed = door->Instantiate(&parent->GetNode());
    const Ptr<SceneObject> copied = Engine::Instantiate(door->Root());
    for (const Ptr<SceneObject>& clone : {fresh, placed, copied})
    {
        ASSERT_TRUE(clone);
        const Ptr<Marker> marker = clone->GetComponent<Marker>();
        EXPECT_EQ(clone->Name(), "Door(Clone)");
        EXPECT_EQ(marker->m_NameAtCreate, "Door(Clone)");
        // Assets are shared between the copies, while references to objects inside the template
        // are redirected to the copy's own children.
        EXPECT_EQ(marker->m_Icon, door->Root()->GetComponent<Marker>()->m_Icon);
        EXPECT_EQ(marker->m_Partner, clone->GetNode().GetChild(0)->GetSceneObject()) << "not the template's part";
    }
    // One hook for each of the three copies. The count has to be read before the last line makes a
    // fourth.
    EXPECT_EQ(g_Created, 3);
    EXPECT_EQ(fresh->GetScene(), Engine::SceneManager::GetActiveScene().Get());
    EXPECT_EQ(placed->Parent(), parent);
    EXPECT_NE(fresh, door->Instantiate()) << "every call makes a new copy";
}

TEST_F(TemplateTest, RefusedTemplatesAreLoggedAndGiveNothing)
{
    struct Case
    {
        const char* file;
        std::string json;
        const char* why;
    };
    // The first three fail on the shape of the file, the last two while a field is being resolved.
    // "Loop" names itself in `m_Next`, so loading it would require itself to be loaded first.
    const Case cases[] = {
        {"Pair", R"([{ "name": "A" }, { "name": "B" }])", "a template holds exactly one"},
        {"Empty", "[]", "a template holds exactly one"},
        {"Syntax", "[{ \"name\": ", "bad JSON"},
        {"NoIcon",
         R"([{ "name": "N", "components": [{ "type": "Tests.Marker", "fields": { "m_Icon": "UI/Nope" } }] }])",
         "resource 'UI/Nope' not found"},
        {"Loop", R"([{ "name": "L", "components": [{ "type": "Tests.Marker", "fields": { "m_Next": "Loop" } }] }])",
         "refers back to itself"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Each case must log its own reason, not pass on one left by the case before.
        m_Log.Clear();
        Write(std::string(c.file) + ".json", c.json);
        EXPECT_FALSE(Engine::Resources::Load<Template>(c.file));
        EXPECT_THAT(testing::PrintToString(m_Log.Errors()), testing::HasSubstr(c.why));
    }
    // Two of the refused files contain a `Marker`, and even a load that fails halfway must not run
    // its hook.
    EXPECT_EQ(g_Created, 0);
}

} // namespace
