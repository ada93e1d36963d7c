#pragma once
// Observable values: every write notifies the subscribers, then the owner's hook with the value as it
// stands after them. There is no equality test: writing the stored value notifies again.
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace kit {

/// An observable value that also remembers the value before its latest write.
template <class T>
class StoreValue {
public:
    using Hook = std::function<void(T)>;

    StoreValue() = default;
    explicit StoreValue(T initial) : _value(std::move(initial)) {}
    StoreValue(T initial, Hook ownerHook)
        : _value(std::move(initial)), _onValueChangedCallback(std::move(ownerHook)) {}
    explicit StoreValue(Hook ownerHook) : _onValueChangedCallback(std::move(ownerHook)) {}

    /// Subscribers, called with the new value on every write.
    engine::Event<T> OnValueChanged;

    const T& Value() const { return _value; }
    /// The value before the most recent write (T's default until the first write).
    const T& OldValue() const { return _oldValue; }
    void SetValue(T value) {
        _oldValue = _value;
        _value = std::move(value);
        OnValueChanged.Invoke(_value);
        if (_onValueChangedCallback) _onValueChangedCallback(_value);
    }

private:
    T _oldValue{};
    T _value{};
    Hook _onValueChangedCallback;
};

/// An observable value without the old value.
template <class T>
class StoreValueSimple {
public:
    using Hook = std::function<void(T)>;

    StoreValueSimple() = default;
    explicit StoreValueSimple(T initial) : _value(std::move(initial)) {}
    StoreValueSimple(T initial, Hook ownerHook)
        : _value(std::move(initial)), _onValueChangedCallback(std::move(ownerHook)) {}
    explicit StoreValueSimple(Hook ownerHook) : _onValueChangedCallback(std::move(ownerHook)) {}

    engine::Event<T> OnValueChanged;

    const T& Value() const { return _value; }
    void SetValue(T value) {
        _value = std::move(value);
        OnValueChanged.Invoke(_value);
        if (_onValueChangedCallback) _onValueChangedCallback(_value);
    }

private:
    T _value{};
    Hook _onValueChangedCallback;
};

}  // namespace kit
