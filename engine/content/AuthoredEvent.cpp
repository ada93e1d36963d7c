/*
 * Looks methods up when calls are added, so invoking needs no search by name: an entry keeps the
 * method record, the pointer to call it on and a Ref that tells whether the target still exists.
 * The record comes from the registry passed in, which must outlive the event.
 */
#include "engine/content/AuthoredEvent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

bool AuthoredEvent::AddCall(GameObject* target, const std::string& method) {
    return AddCall(target, method, TypeRegistry::Shared());
}

bool AuthoredEvent::AddCall(Component* target, const std::string& method) {
    return AddCall(target, method, TypeRegistry::Shared());
}

bool AuthoredEvent::AddCall(GameObject* target, const std::string& method, const TypeRegistry& registry) {
    if (!target) return false;
    const TypeInfo* type = registry.Find(typeid(GameObject));
    void* self = target;
    const MethodInfo* info = type ? type->FindMethod(method, self) : nullptr;
    if (!info) return false;
    Call call;
    call.object = target;
    call.method = method;
    call.info = info;
    call.self = self;
    _calls.push_back(std::move(call));
    return true;
}

bool AuthoredEvent::AddCall(Component* target, const std::string& method, const TypeRegistry& registry) {
    if (!target) return false;
    const TypeInfo* type = registry.TypeOf(*target);
    if (!type) return false;
    // The address as the registered type may differ from the Component address, and a void* can't
    // be adjusted later, so this pointer is the one to keep.
    void* self = type->FromComponent(target);
    const MethodInfo* info = type->FindMethod(method, self);
    if (!info) return false;
    Call call;
    call.component = target;
    call.method = method;
    call.info = info;
    call.self = self;
    _calls.push_back(std::move(call));
    return true;
}

void AuthoredEvent::Invoke() const {
    // By index: a called method may add or clear calls of this very event.
    for (size_t i = 0; i < _calls.size(); ++i) {
        const Call& call = _calls[i];
        // A non-zero index marks a component call; otherwise the object Ref is the one that was
        // set.
        bool alive =
            call.component.Id().index != 0 ? call.component.Get() != nullptr : call.object.Get() != nullptr;
        if (!alive || !call.info) continue;
        // Copied out first: if the method adds a call, the vector may reallocate and leave the
        // reference dangling.
        const MethodInfo* info = call.info;
        void* self = call.self;
        info->call(self);
    }
}

}  // namespace engine
