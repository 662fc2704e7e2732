#pragma once
// CreditsUI: the credits list, built from the JSON text resources "Localization/Credits/Credits" and
// ".../Partners" (an array of { "Company", "Localize", "Details": [ { "Title", "Localize", "People": [...] } ] },
// every key optional; "$" in a person line is a line break; person lines may hold rich-text links: a "mailto:" link
// opens a mail, any other opens as a web address). Both lists are parsed at creation; the list chosen by
// PartnersOnly is built at the first frame, followed by five space rows.

#include "game/app/ProceduralViewUI.h"

#include <array>

namespace VUDaza
{

class RichTextLinkHandler;

class CreditsUI : public ProceduralViewUI
{
public:
    QB_NESTED_ENUM(ECredits, int, Credits = 0, Partners = 1, Count = 2)

    static constexpr const char* c_Path = "Localization/Credits/";
    // The game title, the subject of a mail opened from the credits.
    static constexpr const char* c_MailSubject = "Quorvane";

    void OnCreate() override;
    void OnFirstFrame() override;
    bool OnUIButton(const Engine::Ptr<Engine::Button>& button) override;

    void LoadJsons();
    void CreateUI();
    void CreateUIFromJson(const Engine::ArrayList& list);
    void OnLinkClicked(const std::string& linkId);
    static void SendEmail(const std::string& address);
    // Percent-escaping, with spaces as "%20".
    static std::string EscapeURL(std::string_view text);
    void AddLinkHandler(const Engine::Ptr<Engine::RichTextLabel>& label);
    void ClearLinkHandler();
    // "Localize" of the table when it holds a bool there, else false.
    static bool Localize(const Engine::Hashtable& table);

    bool PartnersOnly() const { return m_PartnersOnly; }
    void SetPartnersOnly(bool partnersOnly) { m_PartnersOnly = partnersOnly; }

    std::array<Engine::ArrayList, 2> m_ParsedJsons;
    std::vector<Engine::Ptr<RichTextLinkHandler>> m_LinkHandlers;

private:
    void CreateCompany(const Engine::Hashtable& detail);

    bool m_PartnersOnly = false;
};

} // namespace VUDaza
