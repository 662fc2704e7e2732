/*
 * Backs the non-template part of the helpers: two replaceable hooks, a platform test, type lookup,
 * grid arithmetic, a timed spin and text utilities. The hooks are the only state kept here; the
 * type lookup falls back on one, and the asset loading template consults the other before the
 * resource folder. Grid reads and writes pass through a size check and then the index computation,
 * so a cell is touched only after both succeed.
 */
#include "framework/util/Misc.h"

#include "engine/base/Text.h"
#include "engine/runtime/Application.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace QBTools
{

namespace
{

struct Hooks
{
    Misc::GetTypeDlg typeGetter;
    Misc::LoadAssetDlg assetLoader;
};

// Built on first call, so a hook can be set even during another unit's static initialisation. The
// getters return references into this object, so a later set or reset shows through a reference
// already held.
Hooks& State()
{
    static Hooks hooks;
    return hooks;
}

} // namespace

const Misc::GetTypeDlg& Misc::TypeGetter()
{
    return State().typeGetter;
}
void Misc::SetTypeGetter(GetTypeDlg getter)
{
    State().typeGetter = std::move(getter);
}
const Misc::LoadAssetDlg& Misc::AssetLoader()
{
    return State().assetLoader;
}
void Misc::SetAssetLoader(LoadAssetDlg loader)
{
    State().assetLoader = std::move(loader);
}

bool Misc::IsConsole()
{
    const Engine::RuntimePlatform platform = Engine::Application::Platform();
    return platform == Engine::RuntimePlatform::PS4 || platform == Engine::RuntimePlatform::XboxOne ||
           platform == Engine::RuntimePlatform::Switch;
}

const Engine::TypeInfo* Misc::GetType(std::string_view typeName, const Engine::Ptr<Engine::Object>& context)
{
    // The registry comes first, so the hook cannot override a name it knows. A null answer from
    // the hook is final and skips the log below.
    if (const Engine::TypeInfo* type = Engine::TypeRegistry::FindByFullName(typeName)) return type;
    if (const GetTypeDlg& getter = TypeGetter()) return getter(std::string(typeName));
    QBLog::LogRedWithContext("Error",
                             "CollectionSerializer::Unserialized type: " + std::string(typeName) +
                                 " - Maybe you should consider using the Misc.TypeGetter delegate",
                             context);
    return nullptr;
}

// Positions are computed in 64 bits: no grid size or index can wrap.
bool Misc::GetElementIndex(int& idx, int i, int j, int width, int height)
{
    idx = -1;
    if (i < 0 || i >= width) return false;
    // A negative row is refused even when the rows are unbounded: it names no cell.
    if (j < 0 || (height >= 1 && j >= height)) return false;
    // With width 5, cell (2, 3) gives 2 + 3 x 5 = 17.
    const int64_t flat = static_cast<int64_t>(i) + static_cast<int64_t>(j) * width;
    if (flat > std::numeric_limits<int>::max()) return false;
    idx = static_cast<int>(flat);
    return true;
}

bool Misc::GetElementPosition(int idx, int& i, int& j, int width, int height)
{
    i = -1;
    j = -1;
    if (width <= 0 || idx < 0) return false;
    if (height >= 1 && idx >= static_cast<int64_t>(width) * height) return false;
    // With width 4 and height 3, index 7 gives i = 3, j = 1, while 12 was refused above.
    i = idx % width;
    j = idx / width;
    return true;
}

bool Misc::GridIndex(size_t count, int& idx, int i, int j, int width, int height)
{
    // Two negative sizes can multiply to a matching count, but the index computation then refuses
    // every i.
    const int64_t cells = static_cast<int64_t>(width) * height;
    if (cells < 0 || static_cast<uint64_t>(cells) != count) return false;
    return GetElementIndex(idx, i, j, width, height) && static_cast<size_t>(idx) < count;
}

void Misc::ConsumeTime(int maxTargetFps, bool editorOnly)
{
    if (editorOnly && !Engine::Application::IsEditor()) return;
    // The steady clock, not the player's: a headless player's clock stands still between frames.
    const auto period = std::chrono::duration<double>(1.0 / std::max(maxTargetFps, 5));
    // The floor of 5 keeps the divisor positive and the spin to about 0.2 seconds.
    const auto deadline = std::chrono::steady_clock::now() + period;
    while (std::chrono::steady_clock::now() < deadline)
    {
    }
}

int Misc::ComputeDifference(std::optional<std::string_view> strA, std::optional<std::string_view> strB)
{
    if (!strA && !strB) return 0;
    // A missing text is not an empty one, which is compared by length below.
    if (!strA || !strB) return std::numeric_limits<int>::max() - 1;
    const std::u16string a = Engine::Text::Utf8ToUtf16(*strA);
    const std::u16string b = Engine::Text::Utf8ToUtf16(*strB);
    const size_t shorter = std::min(a.size(), b.size());
    // "abc" against "abd12" starts at 2 for the extra length and ends at 3.
    size_t difference = std::max(a.size(), b.size()) - shorter;
    for (size_t k = 0; k < shorter; ++k)
        if (a[k] != b[k]) ++difference;
    return static_cast<int>(std::min<size_t>(difference, std::numeric_limits<int>::max()));
}

std::string Misc::RemoveEndingNumChars(std::string_view str)
{
    // "Door12" gives "Door"; a text of digits alone gives an empty one.
    size_t end = str.size();
    while (end > 0 && str[end - 1] >= '0' && str[end - 1] <= '9')
        --end;
    return std::string(str.substr(0, end));
}

std::string Misc::AbsoluteToProjectRelative(std::string_view path)
{
    constexpr std::string_view separator = "/Assets/";
    const size_t at = path.find(separator);
    if (at == std::string_view::npos) return std::string(path);
    return "Assets/" + std::string(path.substr(at + separator.size()));
}

void Misc::ResetForTests()
{
    // Drops both hooks, restoring the default lookup and loading.
    State() = {};
}

} // namespace QBTools
