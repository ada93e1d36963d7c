#pragma once
// The three kinds of saved setting: on/off, a number between bounds, a whole number between bounds.
#include <cstdint>

#include "engine/core/Event.h"
#include "kit/modules/savevalue/BaseSaveValue.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class SaveValueBool : public BaseSaveValue {
public:
    bool initValue = true;
    engine::Event<bool> OnValueChanged;

    bool CurrentValue() const { return _currentValue; }
    void Setup() override;
    void Save() override;
    std::string GetStoreKey() const override { return "SaveItemKeyBool" + itemID; }
    /// Stores the value, raises OnValueChanged (even when unchanged) and marks it changed.
    void SetValue(bool value);
    /// Flips the value.
    void Toggle() { SetValue(!_currentValue); }
    bool HasChanged() const { return _hasChanged; }

    static void Register(engine::TypeRegistry& registry);

private:
    bool _hasChanged = false;
    bool _currentValue = true;
};

class SaveValueFloat : public BaseSaveValue {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float initValue = 1.0f;
    engine::Event<float> OnValueChanged;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    float CurrentValue() const { return _currentValue; }
    void Setup() override;
    void Save() override;
    std::string GetStoreKey() const override { return "SaveItemKeyFloat" + itemID; }
    /// Clamps to minValue..maxValue, stores, raises OnValueChanged and marks it changed.
    void SetValue(float value);
    bool HasChanged() const { return _hasChanged; }

    static void Register(engine::TypeRegistry& registry);

private:
    float Clamp(float v) const { return v < minValue ? minValue : (v > maxValue ? maxValue : v); }
    bool _hasChanged = false;
    float _currentValue = 1.0f;
};

class SaveValueInt : public BaseSaveValue {
public:
    int32_t min = 0;
    int32_t max = 10;
    int32_t startValue = 5;
    engine::Event<int32_t> OnValueChanged;

    int32_t CurrentValue() const { return _currentValue; }
    void Setup() override;
    void Save() override;
    std::string GetStoreKey() const override { return "SaveItemKeyInt" + itemID; }
    /// Clamps to min..max, stores, raises OnValueChanged and marks it changed.
    void SetValue(int32_t value);
    bool HasChanged() const { return _hasChanged; }

    static void Register(engine::TypeRegistry& registry);

private:
    int32_t Clamp(int32_t v) const { return v < min ? min : (v > max ? max : v); }
    bool _hasChanged = false;
    int32_t _currentValue = 5;
};

}  // namespace kit
