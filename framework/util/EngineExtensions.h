#pragma once
// EngineExtensions: the framework's guards, casts, component lookup and text helpers used by every part.
// The common guard: `if (!EngineExtensions::IsValid(m_Timer, "Door.m_Timer")) return;` logs "Door.m_Timer is invalid"
// as a red "Error" line, asks for a debugger break, and the caller leaves with a neutral result.

#include "engine/base/Value.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/QBLog.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace QBTools::EngineExtensions
{

namespace detail
{
void ReportInvalid(std::string_view objName, bool debugBreak, const Engine::Ptr<Engine::Object>& context);

template <class T>
struct IsEngineObjectPtr : std::false_type
{
};
template <class T>
struct IsEngineObjectPtr<Engine::Ptr<T>> : std::bool_constant<std::is_base_of_v<Engine::Object, T>>
{
};
} // namespace detail

// Any reference: true when it is not null. A Ptr to an engine object uses the engine-object form below.
template <class T>
    requires(!detail::IsEngineObjectPtr<T>::value)
bool IsValid(const T& obj, std::string_view objName, bool debugBreak = true,
             const Engine::Ptr<Engine::Object>& context = nullptr)
{
    bool isNull;
    if constexpr (std::is_same_v<T, Engine::Value>)
        isNull = obj.IsNone();
    else if constexpr (std::is_pointer_v<T>)
        isNull = obj == nullptr;
    else if constexpr (requires { obj.IsNull(); })
        isNull = obj.IsNull();
    else
        isNull = !static_cast<bool>(obj);
    if (!isNull)
        return true;
    detail::ReportInvalid(objName, debugBreak, context);
    return false;
}

// Engine objects: true when neither null nor destroyed; otherwise logs (when logError) and answers false.
template <class T>
    requires std::is_base_of_v<Engine::Object, T>
bool IsValid(const Engine::Ptr<T>& obj, std::string_view objName, bool debugBreak = true,
             const Engine::Ptr<Engine::Object>& context = nullptr, bool logError = true)
{
    if (obj)
        return true;
    if (logError)
        detail::ReportInvalid(objName, debugBreak, context);
    return false;
}

// True for a null reference only (a destroyed engine object is not null here).
template <class T>
bool IsNull(const T& obj)
{
    if constexpr (requires { obj.IsNull(); })
        return obj.IsNull();
    else
        return obj == nullptr;
}
template <class T>
bool IsNonNull(const T& obj)
{
    return !IsNull(obj);
}

// `obj` as a T (an interface as a rule), or null. A destroyed engine object gives null with a warning; a T that is
// not an interface (not abstract) gives a warning about the pointless use and the object all the same.
template <class T>
Engine::Ptr<T> SafeConvert(const std::shared_ptr<Engine::RefObject>& obj)
{
    auto converted = std::dynamic_pointer_cast<T>(obj);
    if (!converted)
        return nullptr;
    if (obj->EqualsNull())
    {
        QBLog::Log("Warning", "The interface object " + obj->ToString() + " was \"empty\"");
        return nullptr;
    }
    if constexpr (!std::is_abstract_v<T>)
        QBLog::Log("Warning", "SafeConvert is uselesswith non-interface type - used here: " +
                                  Engine::ManagedTypeName(typeid(T)));
    return Engine::Ptr<T>(std::move(converted));
}
template <class T, class U>
Engine::Ptr<T> SafeConvert(const Engine::Ptr<U>& obj)
{
    return SafeConvert<T>(std::static_pointer_cast<Engine::RefObject>(obj.Shared()));
}
// In-place form: `obj` becomes its conversion; true when it is not null.
template <class T>
bool SafeConvert(Engine::Value& obj)
{
    auto converted = SafeConvert<T>(obj.AsObject());
    obj = converted ? Engine::Value(converted) : Engine::Value();
    return static_cast<bool>(converted);
}

template <class T>
void CancelUnunsedWarning(const T&)
{
}

// The scene object's component of type T, a new one added when it has none.
template <class T>
Engine::Ptr<T> GetOrAddComponent(const Engine::Ptr<Engine::SceneObject>& sceneObject)
{
    if (auto existing = sceneObject->template GetComponent<T>())
        return existing;
    return sceneObject->template AddComponent<T>();
}

// The part after the last '.', or the text unchanged.
std::string ClassNameClean(std::string_view fullName);
// The text cut after `decimalPrecision` decimals ("3.14159", '.', 2 -> "3.14"); "0" appended after a trailing point.
std::string LimitDecimalPrecision(std::string_view text, char decimalChar, int decimalPrecision);
// Framework parses: ',' read as '.', invariant culture, every number style; on failure an "Error" line
// ("Unable to Parse int from string: " + text) and the default.
int32_t ParseInt(std::string_view text, int32_t defaultValue);
float ParseInt(std::string_view text);
float ParseFloat(std::string_view text, float defaultValue);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text, double defaultValue);
double ParseDouble(std::string_view text);
// `indentLevel` tabs, the text and a line feed (the line feed whatever `addNewLine` says).
std::string IndentLine(std::string_view text, int indentLevel, bool addNewLine = true);

} // namespace QBTools::EngineExtensions

#include "framework/util/EngineExtensionsColors.h"
#include "framework/util/EngineExtensionsNodes.h"
