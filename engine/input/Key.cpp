/*
 * Maps keys to names and back through one table indexed by the numeric value of Key.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

// The order must follow the enum exactly: Key::Alpha0 is 27 and entry 27 is "0". Too many names
// fail to compile, but a missing one shifts those after it and leaves an empty name at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "0",
    "1",           "2",
    "3",           "4",
    "5",           "6",
    "7",           "8",
    "9",           "F1",
    "F2",          "F3",
    "F4",          "F5",
    "F6",          "F7",
    "F8",          "F9",
    "F10",         "F11",
    "F12",         "Space",
    "Enter",       "Escape",
    "Tab",         "Backspace",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "UpArrow",     "DownArrow",
    "LeftArrow",   "RightArrow",
};

}  // namespace

Key KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    // An alias in this direction only: KeyName(Key::Enter) gives "Enter".
    if (name == "Return") return Key::Enter;
    return Key::None;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    // Key::Count equals the table size, so it also falls back to "None".
    return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace engine
