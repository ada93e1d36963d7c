#pragma once
// The registration shortcuts that name a field or method after its member, kept apart from the
// registry so that templates registering fields on any builder can use them without including it.

/// A field named after its member: .BS_FIELD(mass) is .Field("mass", &T::mass), and
/// .BS_FIELD(mass, "description", "unit") is .Field("mass", &T::mass, "description", "unit").
#define BS_FIELD(member, ...) \
    Field(#member, [](auto t) { return &decltype(t)::type::member; } __VA_OPT__(, ) __VA_ARGS__)
/// A method named after itself: .BS_METHOD(WakeUp) is .Method("WakeUp", &T::WakeUp).
#define BS_METHOD(method) Method(#method, [](auto t) { return &decltype(t)::type::method; })
