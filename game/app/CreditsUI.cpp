/*
 * Builds the rows of the credits list from parsed JSON and opens the links in them. LoadJsons
 * fills m_ParsedJsons at creation, so both lists are ready when the first frame calls CreateUI,
 * which picks one by m_PartnersOnly and walks it from company to detail to person. Person rows get
 * a link handler bound to OnLinkClicked, from where a click ends in Application::OpenURL. A
 * missing or wrongly typed key skips its own part and the walk goes on.
 */
#include "game/app/CreditsUI.h"

#include "engine/io/WebRequest.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "game/app/RichTextLinkHandler.h"

namespace VUDaza
{

namespace
{
constexpr int c_FinalSpaces = 5;

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, as an empty string matches at every position. "a$b$c" with "$"
// to "\n" gives three lines.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The table held by `value`, or a null table.
Engine::Hashtable TableOf(const Engine::Value& value)
{
    Engine::Hashtable table;
    if (!value.TryGet(table)) return Engine::Hashtable(nullptr);
    return table;
}
} // namespace

void CreditsUI::OnCreate()
{
    ProceduralViewUI::OnCreate();
    LoadJsons();
    ActivateView(true);
}

void CreditsUI::OnFirstFrame()
{
    ProceduralViewUI::OnFirstFrame();
    CreateUI();
}

void CreditsUI::LoadJsons()
{
    // Count is the number of lists and must match the size of m_ParsedJsons; a new enumerator
    // needs a larger array.
    for (int i = 0; i < static_cast<int>(ECredits::Count); ++i)
    {
        Engine::ArrayList& list = m_ParsedJsons[static_cast<size_t>(i)];
        // Set before the load, so a resource that fails to load leaves an empty list here instead
        // of the one from an earlier call.
        list = Engine::ArrayList();
        // The enumerator's name is the resource name, so Partners reads
        // "Localization/Credits/Partners"; renaming one changes what is loaded.
        const std::string path = c_Path + Engine::EnumName(static_cast<ECredits>(i));
        const Engine::Ptr<Engine::TextAsset> text = Engine::Resources::Load<Engine::TextAsset>(path);
        if (!QBTools::EngineExtensions::IsValid(text, path)) continue;
        // A text whose root is not a list leaves the list empty.
        if (const Engine::ArrayList parsed = QBTools::CollectionSerializer::ArrayListFromJson(text->Text()))
            list = parsed;
    }
}

void CreditsUI::CreateUI()
{
    // Unbinds the old handlers before their rows are recycled, so that a row not used again for a
    // person no longer calls back here.
    ClearLinkHandler();
    RecycleUIElements();
    CreateUIFromJson(m_ParsedJsons[static_cast<size_t>(m_PartnersOnly ? ECredits::Partners : ECredits::Credits)]);
    for (int i = 0; i < c_FinalSpaces; ++i)
        CreateSpace();
}

void CreditsUI::CreateUIFromJson(const Engine::ArrayList& list)
{
    if (!list) return;
    for (const Engine::Value& element : list)
    {
        const Engine::Hashtable company = TableOf(element);
        if (!company) continue;
        std::string title;
        // A company without a string title still shows its details.
        if (company.Get(Engine::Value("Company")).TryGet(title)) CreateTitle(title, Localize(company));
        Engine::ArrayList details(nullptr);
        if (!company.Get(Engine::Value("Details")).TryGet(details) || !details) continue;
        for (const Engine::Value& detail : details)
            if (const Engine::Hashtable table = TableOf(detail)) CreateCompany(table);
    }
}

void CreditsUI::CreateCompany(const Engine::Hashtable& detail)
{
    std::string title;
    if (detail.Get(Engine::Value("Title")).TryGet(title)) CreateSubTitle(title, Localize(detail));
    Engine::ArrayList people(nullptr);
    if (!detail.Get(Engine::Value("People")).TryGet(people) || !people) return;
    for (const Engine::Value& person : people)
    {
        std::string line;
        if (!person.TryGet(line)) continue;
        const Engine::Ptr<Engine::RichTextLabel> row = CreateCategory(line, false, {});
        if (!row) continue;
        // The "$" signs are replaced in the text the row holds after CreateCategory, not in the
        // raw line.
        std::string shown = row->Text();
        ReplaceAll(shown, "$", "\n");
        row->SetText(shown);
        AddLinkHandler(row);
    }
    // Reached even when the People list is empty, but not when it is missing.
    CreateSpace();
}

bool CreditsUI::OnUIButton(const Engine::Ptr<Engine::Button>& button)
{
    // A button with an underscore in its name counts as handled even when the base class did
    // nothing with it.
    return ProceduralViewUI::OnUIButton(button) || button->GetSceneObject()->Name().find('_') != std::string::npos;
}

void CreditsUI::OnLinkClicked(const std::string& linkId)
{
    if (linkId.find("mailto:") == std::string::npos)
    {
        Engine::Application::OpenURL(linkId);
        return;
    }
    std::string address = linkId;
    ReplaceAll(address, "mailto:", "");
    SendEmail(address);
}

void CreditsUI::SendEmail(const std::string& address)
{
    Engine::Application::OpenURL("mailto:" + address + "?subject=" + EscapeURL(c_MailSubject) +
                                 "&body=" + EscapeURL(""));
}

std::string CreditsUI::EscapeURL(std::string_view text)
{
    std::string escaped = Engine::WebRequest::Escape(text);
    // In a mail link a "+" stands for itself and not for a space, so it has to become "%20".
    ReplaceAll(escaped, "+", "%20");
    return escaped;
}

void CreditsUI::AddLinkHandler(const Engine::Ptr<Engine::RichTextLabel>& label)
{
    const Engine::Ptr<Engine::SceneObject> obj = label->GetSceneObject();
    // A recycled row may already carry a handler. It is then reused and only bound again, so
    // m_LinkHandlers holds no second entry for it.
    Engine::Ptr<RichTextLinkHandler> handler = obj->GetComponent<RichTextLinkHandler>();
    if (!handler)
    {
        handler = obj->AddComponent<RichTextLinkHandler>();
        m_LinkHandlers.push_back(handler);
    }
    handler->OnLinkClicked = RichTextLinkHandler::LinkClickedDlg::Bind(this, &CreditsUI::OnLinkClicked);
}

void CreditsUI::ClearLinkHandler()
{
    // The entries stay in the list: AddLinkHandler records a handler only when it adds one, so a
    // later clear still has to find the reused ones here.
    for (const Engine::Ptr<RichTextLinkHandler>& handler : m_LinkHandlers)
        if (handler) handler->OnLinkClicked = nullptr;
}

bool CreditsUI::Localize(const Engine::Hashtable& table)
{
    bool localize = false;
    return table.Get(Engine::Value("Localize")).TryGet(localize) && localize;
}

} // namespace VUDaza
