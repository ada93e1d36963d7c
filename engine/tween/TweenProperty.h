#pragma once
// A property that tweens can move on targets of one type, read and written as up to four floats. The
// module that owns the type defines its properties (constants that live for the whole run) next to its
// own tween shortcuts, and makes the tweens with TweenEngine::PropertyTo; the tween engine calls them
// without knowing the type.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct TweenProperty {
    /// Components of the value that carry meaning: 1 (a float), 2 or 3 (a vector) or 4 (a colour).
    uint8_t dims = 1;
    /// The property's current value on `target`.
    Vector4 (*read)(const void* target) = nullptr;
    /// Sets the property on `target` (components past `dims` carry nothing).
    void (*write)(void* target, const Vector4& value) = nullptr;
};

/// The target a property's `read` or `write` is handed, as the type the property was made for.
template <class T>
const T& TweenTarget(const void* target) {
    return *static_cast<const T*>(target);
}
template <class T>
T& TweenTarget(void* target) {
    return *static_cast<T*>(target);
}

}  // namespace engine
