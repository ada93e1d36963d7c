#pragma once
// The one table of an enumeration's names: its ToString, the content registry (fields written by name)
// and the type reference all read it. An enumeration offers its table through a free function found by
// argument-dependent lookup, declared beside the enumeration and defined in its .cpp:
//
//   // Tween.h
//   enum class LoopType { Restart, Yoyo, Incremental };
//   const EnumTable<LoopType>& NameTable(LoopType);
//
//   // Tween.cpp
//   const EnumTable<LoopType>& NameTable(LoopType) {
//       using E = LoopType;
//       static constexpr EnumEntry<E> names[] = {{E::Restart, "Restart"}, {E::Yoyo, "Yoyo"},
//                                                {E::Incremental, "Incremental"}};
//       static constexpr EnumTable<E> table("LoopType", names);
//       return table;
//   }
//   const char* ToString(LoopType t) { return NameTable(t).NameOf(t, "Unknown"); }  // when logs need one
//
// A field of the enumeration's type registers the table with the registry; an enumeration no field
// holds yet is listed in its module's list with registry.RegisterEnum<E>().
//
// A flag set (EnumStyle::Flags) combines its values bit by bit and is written as a list of names;
// list combined names (FreezeAll) before the single bits so a value is written with the fewest names.
#include <concepts>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumEntry {
    E value;
    const char* name;
};

enum class EnumStyle { Values, Flags };

template <class E>
class EnumTable {
    static_assert(std::is_enum_v<E>);

public:
    template <size_t N>
    constexpr EnumTable(const char* name, const EnumEntry<E> (&entries)[N],
                        EnumStyle style = EnumStyle::Values)
        : _name(name), _entries(entries, N), _style(style) {}

    /// The name content and messages use for the enumeration itself ("LoopType").
    constexpr const char* Name() const { return _name; }
    constexpr std::span<const EnumEntry<E>> Entries() const { return _entries; }
    constexpr bool IsFlags() const { return _style == EnumStyle::Flags; }

    /// The name of `value`, or `fallback` when the table has none for it.
    constexpr const char* NameOf(E value, const char* fallback = "") const {
        for (const auto& e : _entries)
            if (e.value == value) return e.name;
        return fallback;
    }
    /// The value named `name`; false when no entry has that name.
    constexpr bool TryParse(std::string_view name, E& out) const {
        for (const auto& e : _entries) {
            if (name == e.name) {
                out = e.value;
                return true;
            }
        }
        return false;
    }

private:
    const char* _name;
    std::span<const EnumEntry<E>> _entries;
    EnumStyle _style;
};

/// True when `E` declares its table: `NameTable(E)` is found by argument-dependent lookup.
template <class E>
concept HasNameTable = std::is_enum_v<E> && requires(E e) {
    { NameTable(e) } -> std::same_as<const EnumTable<E>&>;
};

}  // namespace engine
