#pragma once
// UrlOpener: what Application::OpenURL does with a link. Links come from texts, credits and a sheet pulled from the
// web, so none reaches the platform unchecked: only http, https, mailto and market links open, and never one with a
// blank, a control character or a leading "-" (which the opener would read as an option). On the desktop a link is
// opened by running xdg-open with the link as its only argument: no shell, nothing of ours inherited. Main thread.

#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

class UrlOpener
{
public:
    // Why the link may not be opened; nothing when it may.
    static std::optional<std::string> Refusal(std::string_view url);
    // The link with its control characters written as escapes, for an error line.
    static std::string Printable(std::string_view url);

    // Starts "xdg-open <url>" from PATH without a shell, with standard input from /dev/null, no other open file
    // and default signal handling, and returns at once: the child is reaped on a thread of its own. False, with an
    // error line, when it cannot start. The link must have passed Refusal.
    static bool Launch(const std::string& url);
};

} // namespace Engine
