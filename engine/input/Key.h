#pragma once
// Keyboard keys known to the engine, by name. Names are the ones backends and input files use:
// letters "A".."Z", digits "0".."9", "F1".."F12", "Space", "Enter" (also "Return"), "Escape", "Tab",
// "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "UpArrow",
// "DownArrow", "LeftArrow", "RightArrow".
#include <cstdint>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Count
};

/// The key with this name (case-sensitive, see above); Key::None when the name is unknown.
Key KeyFromName(std::string_view name);
/// The name of a key ("LeftShift"); "None" for Key::None or an out-of-range value.
std::string_view KeyName(Key key);

}  // namespace engine
