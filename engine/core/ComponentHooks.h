#pragma once
// Which per-frame and contact hooks a component type overrides, read off the type when the component
// is added: the engine visits a component only for the per-frame hooks it overrides, and the physics
// world tracks contacts only for bodies whose objects hear them.
#include <cstdint>
#include <type_traits>

namespace engine {

enum ComponentHookBits : uint8_t {
    kHookFixedUpdate = 1,
    kHookUpdate = 2,
    kHookLateUpdate = 4,
    kHookCollisionEnter = 8,
    kHookTriggerEnter = 16,
    kHookContacts = kHookCollisionEnter | kHookTriggerEnter,
};

namespace hook_detail {
// Each is true while T's member is still Component's own. A member T declares (an override, or
// anything hiding it) or one that cannot be named from here (private or protected) is taken as
// overriding, so a hook is never skipped by mistake.
template <class T>
constexpr bool kInheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::OnFixedUpdate), decltype(&T::Component::OnFixedUpdate)>;
};
template <class T>
constexpr bool kInheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::OnUpdate), decltype(&T::Component::OnUpdate)>;
};
template <class T>
constexpr bool kInheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::OnLateUpdate), decltype(&T::Component::OnLateUpdate)>;
};
template <class T>
constexpr bool kInheritsCollisionEnter = requires {
    requires std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&T::Component::OnCollisionEnter)>;
};
template <class T>
constexpr bool kInheritsTriggerEnter = requires {
    requires std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&T::Component::OnTriggerEnter)>;
};
}  // namespace hook_detail

/// The ComponentHookBits of the hooks component type T overrides.
template <class T>
constexpr uint8_t HooksOverriddenBy() {
    using namespace hook_detail;
    return static_cast<uint8_t>((kInheritsFixedUpdate<T> ? 0 : kHookFixedUpdate) |
                                (kInheritsUpdate<T> ? 0 : kHookUpdate) |
                                (kInheritsLateUpdate<T> ? 0 : kHookLateUpdate) |
                                (kInheritsCollisionEnter<T> ? 0 : kHookCollisionEnter) |
                                (kInheritsTriggerEnter<T> ? 0 : kHookTriggerEnter));
}

}  // namespace engine
