#pragma once
// Misc: small framework services. The console-platform test, type lookup by name (with a hook for names the type
// registry does not know), asset loading by resource path (with a hook that can take the loads over), cloning that
// keeps an object's name, enumeration parsing with a default, index arithmetic over 2D grids stored row after row in
// flat lists (cell (i, j) of a grid `width` wide is at i + j x width; a height of 0 or less leaves the rows
// unbounded), a busy wait, and three text helpers. Main thread only.

#include "engine/base/Delegate.h"
#include "engine/base/Enum.h"
#include "engine/base/TypeRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/QBLog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace QBTools
{

class Misc
{
public:
    // Answers a type for a name the registry does not know, or nullptr.
    using GetTypeDlg = Engine::Delegate<const Engine::TypeInfo*(const std::string& typeName)>;
    // Loads an asset by name in place of the resource folder; the result may be of any engine object type.
    using LoadAssetDlg = Engine::Delegate<Engine::Ptr<Engine::Object>(const std::string& assetName, bool instantiate)>;

    static const GetTypeDlg& TypeGetter();
    static void SetTypeGetter(GetTypeDlg getter);
    static const LoadAssetDlg& AssetLoader();
    static void SetAssetLoader(LoadAssetDlg loader);

    // True on the game consoles (PlayStation 4, Xbox One, Switch).
    static bool IsConsole();

    // The registered type of that namespace-qualified name (the framework's classes and the platform's basic types,
    // "System.Int32"), nothing logged; else the TypeGetter's answer (nothing logged); else nullptr and an "Error" line
    // tied to `context`.
    static const Engine::TypeInfo* GetType(std::string_view typeName,
                                           const Engine::Ptr<Engine::Object>& context = nullptr);

    // With an AssetLoader set: its answer when that is a T (no clone is made here). Otherwise the resource of type T
    // at `assetName`, cloned under the same name when `instantiate`. None when missing; nothing is logged.
    template <class T>
    static Engine::Ptr<T> LoadAsset(std::string_view assetName, bool instantiate = false);

    // Replaces a live object by a clone bearing exactly its name; a missing or destroyed object is left as it is.
    template <class T>
    static void Instantiate(Engine::Ptr<T>& obj);

    // The member of that exact (case-sensitive) name, or the default; with `log` a miss is logged under "Error".
    template <Engine::ReflectedEnum T>
    static T ParseEnum(std::string_view value, T defaultValue, bool log = false);

    template <class T>
    static void Swap(T& a, T& b)
    {
        std::swap(a, b);
    }

    // Grids. A refused position answers false and changes nothing (`idx`, `i` and `j` become -1).
    static bool GetElementIndex(int& idx, int i, int j, int width, int height = -1);
    static bool GetElementPosition(int idx, int& i, int& j, int width, int height = -1);
    // The cell into `res` (the zero value first); false when the grid's size is not width x height, the position
    // is refused, or the cell holds a null reference (which is still stored in `res`).
    template <class T>
    static bool GetElement(const std::vector<T>& grid, T& res, int i, int j, int width, int height = -1);
    template <class T>
    static bool SetElement(std::vector<T>& grid, T value, int i, int j, int width, int height = -1);

    // Spins for one frame period, 1 / max(maxTargetFps, 5) seconds, on the real-time clock; with editorOnly, only
    // inside the authoring editor.
    static void ConsumeTime(int maxTargetFps, bool editorOnly = true);
    // The difference of the lengths plus the differing characters below the shorter length (UTF-16 units);
    // 2147483646 when exactly one text is missing.
    static int ComputeDifference(std::optional<std::string_view> strA, std::optional<std::string_view> strB);
    // The text without its trailing digits.
    static std::string RemoveEndingNumChars(std::string_view str);
    // "Assets/" and the text after the first "/Assets/"; the path unchanged without one.
    static std::string AbsoluteToProjectRelative(std::string_view path);

    static void ResetForTests();

private:
    static bool GridIndex(size_t count, int& idx, int i, int j, int width, int height);
};

template <class T>
Engine::Ptr<T> Misc::LoadAsset(std::string_view assetName, bool instantiate)
{
    static_assert(std::is_base_of_v<Engine::Object, T>);
    if (const LoadAssetDlg& loader = AssetLoader()) return loader(std::string(assetName), instantiate).template As<T>();
    Engine::Ptr<T> asset;
    if constexpr (Engine::ResourceAsset<T>) asset = Engine::Resources::Load<T>(assetName);
    if (asset && instantiate) Instantiate(asset);
    return asset;
}

template <class T>
void Misc::Instantiate(Engine::Ptr<T>& obj)
{
    static_assert(std::is_base_of_v<Engine::Object, T>);
    if (!obj) return;
    const std::string name = obj->Name();
    Engine::Ptr<T> clone;
    if constexpr (std::is_same_v<T, Engine::SceneObject> || std::is_base_of_v<Engine::Component, T>)
        clone = Engine::Instantiate(obj);
    else
    {
        static_assert(std::is_copy_constructible_v<T>, "Misc::Instantiate: this object type cannot be cloned");
        clone = Engine::Ptr<T>(Engine::New<T>(*obj));
    }
    if (!clone) return;
    clone->SetName(name);
    obj = clone;
}

template <Engine::ReflectedEnum T>
T Misc::ParseEnum(std::string_view value, T defaultValue, bool log)
{
    T parsed{};
    if (Engine::EnumTryParse<T>(value, false, parsed)) return parsed;
    if (log) QBLog::Log("Error", std::string(value) + " is not found in " + Engine::EnumInfoOf<T>().fullName);
    return defaultValue;
}

template <class T>
bool Misc::GetElement(const std::vector<T>& grid, T& res, int i, int j, int width, int height)
{
    res = T{};
    int idx = -1;
    if (!GridIndex(grid.size(), idx, i, j, width, height)) return false;
    res = grid[static_cast<size_t>(idx)];
    if constexpr (requires { res.IsNull(); })
        return !res.IsNull();
    else if constexpr (std::is_pointer_v<T>)
        return res != nullptr;
    else
        return true;
}

template <class T>
bool Misc::SetElement(std::vector<T>& grid, T value, int i, int j, int width, int height)
{
    int idx = -1;
    if (!GridIndex(grid.size(), idx, i, j, width, height)) return false;
    grid[static_cast<size_t>(idx)] = std::move(value);
    return true;
}

} // namespace QBTools
