#include "kit/modules/savevalue/SaveValues.h"

#include "engine/content/TypeRegistry.h"
#include "engine/save/SaveStore.h"

namespace kit {

void SaveValueBool::Setup() {
    _currentValue = engine::SaveStore::LoadBool(GetStoreKey(), initValue);
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = false;
}

void SaveValueBool::Save() {
    if (!_hasChanged) return;
    engine::SaveStore::SaveBool(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

void SaveValueBool::SetValue(bool value) {
    // Stored before the event, so a listener that reads CurrentValue gets the new value.
    _currentValue = value;
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = true;
}

void SaveValueFloat::Setup() {
    // Clamping covers stored values from outside the bounds: with 0 to 1, a stored 1.4 loads as 1,
    // and the store keeps 1.4 until a SetValue and a Save.
    _currentValue = Clamp(engine::SaveStore::LoadFloat(GetStoreKey(), initValue));
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = false;
}

void SaveValueFloat::Save() {
    if (!_hasChanged) return;
    engine::SaveStore::SaveFloat(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

void SaveValueFloat::SetValue(float value) {
    _currentValue = Clamp(value);
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = true;
}

void SaveValueInt::Setup() {
    _currentValue = Clamp(engine::SaveStore::LoadInt(GetStoreKey(), startValue));
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = false;
}

void SaveValueInt::Save() {
    if (!_hasChanged) return;
    engine::SaveStore::SaveInt(GetStoreKey(), _currentValue);
    _hasChanged = false;
}

void SaveValueInt::SetValue(int32_t value) {
    // With bounds 0 to 10, 14 becomes 10 and -3 becomes 0; listeners receive the clamped number.
    _currentValue = Clamp(value);
    OnValueChanged.Invoke(_currentValue);
    _hasChanged = true;
}

void SaveValueBool::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<SaveValueBool, BaseSaveValue>("SaveValueBool",
                                                  "An on/off player setting (music, sound effects).")
        .BS_FIELD(initValue, "The value before anything is saved.")
        .BS_METHOD(Toggle);
}

void SaveValueFloat::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<SaveValueFloat, BaseSaveValue>("SaveValueFloat", "A number setting kept between bounds.")
        .BS_FIELD(minValue, "The lowest value it takes.")
        .BS_FIELD(maxValue, "The highest value it takes.")
        .BS_FIELD(initValue, "The value before anything is saved.");
}

void SaveValueInt::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<SaveValueInt, BaseSaveValue>("SaveValueInt",
                                                 "A whole-number setting kept between bounds.")
        .BS_FIELD(min, "The lowest value it takes.")
        .BS_FIELD(max, "The highest value it takes.")
        .BS_FIELD(startValue, "The value before anything is saved.");
}

}  // namespace kit
