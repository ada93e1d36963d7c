#pragma once
// A backdrop widget that takes the animated path (so it passes through AnimateIn and AnimateOut and
// fires their authored events) without an animation of its own.
#include "kit/ui/Widget.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class MenuBackground : public Widget {
public:
    bool HasCustomAnimation() const override { return true; }

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
