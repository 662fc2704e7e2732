/*
 * Resolves authored calls from text to live methods each time an event fires. For every entry
 * Invoke finds the target, splits the name into type and method, looks both up in the
 * TypeRegistry, picks the instance through InstanceOf and chooses an argument with Fitting or
 * Fits. A step that fails logs and moves on to the next entry, so entries do not depend on one
 * another.
 */
#include "engine/ui/PersistentCalls.h"

#include "engine/base/TypeRegistry.h"
#include "engine/runtime/Console.h"

namespace Engine
{

namespace
{
// The object or component of `object` that is of the registered type `type`; null when none is.
std::shared_ptr<RefObject> InstanceOf(const Ptr<SceneObject>& object, const TypeInfo& type)
{
    // The object itself is tried before its components, so a type that SceneObject derives from
    // resolves to the object. Among components the first match in order wins.
    const TypeInfo* objectInfo = TypeRegistry::Find<SceneObject>();
    if (objectInfo && objectInfo->IsSubclassOf(type)) return object.Shared();
    for (const auto& c : object->Components())
    {
        if (c.Get()->IsDestroyed()) continue;
        const Component& component = *c.Get();
        // The lookup goes by the component's dynamic type, so a derived component is found for a
        // base type; one whose type is not registered is passed over.
        const TypeInfo* info = TypeRegistry::Find(typeid(component));
        if (info && info->IsSubclassOf(type)) return c.Shared();
    }
    return nullptr;
}

// The object or one of its components that the parameter takes; none when nothing fits.
Value Fitting(const Ptr<SceneObject>& object, const FieldType& parameter)
{
    if (!parameter.accepts) return Value();
    if (parameter.accepts(*object.Get())) return Value(object);
    for (const auto& c : object->Components())
        if (!c.Get()->IsDestroyed() && parameter.accepts(*c.Get())) return Value(c);
    return Value();
}

// Kinds must be identical, with no conversion between them. An object value must also be non-null
// and accepted by the parameter.
bool Fits(const Value& value, const FieldType& parameter)
{
    if (value.IsNone() || value.Kind() != parameter.kind) return false;
    if (parameter.kind == ValueKind::Object)
        return parameter.accepts && value.AsObject() && parameter.accepts(*value.AsObject());
    if (parameter.kind == ValueKind::Enum) return false; // an enumeration argument is never an event's value
    return true;
}
} // namespace

void PersistentCalls::Invoke(const Component& sender, const Value& eventValue) const
{
    // The method list sets the number of calls; a target list that is shorter yields null targets,
    // which are logged.
    for (size_t i = 0; i < methods.size(); ++i)
    {
        const std::string& call = methods[i];
        auto fail = [&](const std::string& why)
        {
            Console::LogError(sender.GetTypeName() + " '" + sender.Name() + "': the call to '" + call + "' " + why,
                              Ptr<Object>::FromThis(const_cast<Component*>(&sender)));
        };
        const Ptr<SceneObject> target = i < targets.size() ? targets[i] : nullptr;
        if (!target)
        {
            fail("has no target object");
            continue;
        }
        // The last dot separates the two parts: "A.B.Run" is type "A.B" and method "Run". Without
        // a dot the type stays null and the call is reported as unregistered.
        const size_t dot = call.rfind('.');
        const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::Find(call.substr(0, dot));
        const MethodInfo* method = type ? type->FindMethod(call.substr(dot + 1)) : nullptr;
        if (!method)
        {
            fail("names no registered method");
            continue;
        }
        // Holding shared ownership keeps the instance's memory alive until the method returns.
        const std::shared_ptr<RefObject> instance = InstanceOf(target, *type);
        if (!instance)
        {
            fail("finds no " + type->fullName + " on '" + target->Name() + "'");
            continue;
        }
        Value argument;
        if (method->parameter.kind != ValueKind::None)
        {
            const Ptr<SceneObject> given = i < arguments.size() ? arguments[i] : nullptr;
            const Value self(Ptr<Component>::FromThis(const_cast<Component*>(&sender)));
            // An authored argument excludes the other choices: if nothing on it fits, the call
            // fails and does not fall back to the event value or the sender.
            if (given)
                argument = Fitting(given, method->parameter);
            else if (Fits(eventValue, method->parameter))
                argument = eventValue;
            else if (Fits(self, method->parameter))
                argument = self;
            if (argument.IsNone())
            {
                fail("has no argument of type " + method->parameter.Describe());
                continue;
            }
        }
        // A refused argument comes back as false and a standard exception is caught here, so
        // neither ends the loop.
        try
        {
            if (!method->invoke(*instance, argument)) fail("was given an argument it does not take");
        }
        catch (const std::exception& e)
        {
            Console::LogException(e, Ptr<Object>::FromThis(const_cast<Component*>(&sender)));
        }
    }
}

} // namespace Engine
