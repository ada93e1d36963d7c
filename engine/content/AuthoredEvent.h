#pragma once
// An event set in content: a list of (target object or component, method name) calls, invoked from
// code. The methods are the no-argument methods registered for the target's type. Written as
//   [{"target": "Canvas/Start Button#SimpleButton", "method": "Show"}, {"target": "Canvas", "method": "..."}]
// with targets as paths inside the same file.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
struct MethodInfo;
class TypeRegistry;

class AuthoredEvent {
public:
    struct Call {
        Ref<GameObject> object;    // set when the target is an object
        Ref<Component> component;  // set when the target is a component
        std::string method;
        const MethodInfo* info = nullptr;  // resolved when the call is added
        void* self = nullptr;              // the target as the type that declares the method
    };

    /// Adds a call; false (and nothing added) when the target is null or its type has no such method.
    bool AddCall(GameObject* target, const std::string& method);
    bool AddCall(Component* target, const std::string& method);
    bool AddCall(GameObject* target, const std::string& method, const TypeRegistry& registry);
    bool AddCall(Component* target, const std::string& method, const TypeRegistry& registry);
    /// Calls every method in order; calls whose target has been destroyed are skipped.
    void Invoke() const;
    const std::vector<Call>& Calls() const { return _calls; }
    size_t Count() const { return _calls.size(); }
    void Clear() { _calls.clear(); }

private:
    std::vector<Call> _calls;
};

}  // namespace engine
