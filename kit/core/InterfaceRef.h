#pragma once
// A non-owning pointer to a contract (a listener, a module) that knows when the component behind it
// has been destroyed, as engine::Ref does for components themselves. Objects that are no engine Object
// cannot be watched and are trusted to stay alive while they are held.
#include "engine/core/Object.h"

namespace kit {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    explicit InterfaceRef(I* target) : _ptr(target) {
        // Taken while the target is alive: its id is read once, here.
        if (const auto* object = dynamic_cast<const engine::Object*>(target)) {
            _id = object->Id();
            _watched = true;
        }
    }

    /// The target; once its component is destroyed, that component's successor if it has the contract;
    /// nullptr when it was never set or is gone.
    I* Get() const {
        if (!_ptr) return nullptr;
        if (!_watched || engine::Object::IsAlive(_id)) return _ptr;
        return dynamic_cast<I*>(engine::Object::Successor(_id));
    }
    /// The pointer as it was given, alive or not (for comparisons only).
    I* Raw() const { return _ptr; }

private:
    I* _ptr = nullptr;
    engine::ObjectId _id;
    bool _watched = false;
};

}  // namespace kit
