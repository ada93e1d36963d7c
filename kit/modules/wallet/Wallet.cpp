/*
 * Keeps two float amounts, a saved main one and one for the current game, and announces their
 * changes through events. Public operations work out the new value and pass it to the private
 * setters, which clamp it, store it and raise the changed event with a whole number. The
 * operations then raise the modified event with the requested amount. Main-amount changes also set
 * a flag that Save checks, so nothing reaches the store until Save is called.
 */
#include "kit/modules/wallet/Wallet.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

#include "engine/content/TypeRegistry.h"
#include "engine/save/SaveStore.h"
#include "kit/modules/sound/SoundData.h"

namespace kit {

namespace {
// Toward zero, held to the 32-bit range: converting a float past it is undefined.
int32_t Truncate(float v) {
    // The bound is 2^31, because the largest int32_t, 2147483647, has no exact float and would
    // round up to it.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
// Amounts stay finite: an infinite one would be saved as such and never come down again.
float Finite(float v) {
    const float top = std::numeric_limits<float>::max();
    return v > top ? top : (v < -top ? -top : v);
}
}  // namespace

std::string Wallet::StoreKey() const {
    return "CurrentWalletValue" + walletID;
}

// The equality test looks at the requested value, before clamping.
void Wallet::SetCurrentAmount(float value) {
    if (value == _currentAmount) return;
    // With max 10 and an amount of 10, a request for 15 passes the equality test, is cut back to
    // 10 and still raises the event with 10.
    if (hasMax)
        value = value < 0.0f ? 0.0f : (value > static_cast<float>(max) ? static_cast<float>(max) : value);
    _currentAmount = value;
    OnCurrentAmountChanged.Invoke(Truncate(_currentAmount));
}

void Wallet::SetCurrentGameAmount(float value) {
    if (value == _currentGameAmount) return;
    if (hasMax)
        value = value < 0.0f ? 0.0f : (value > static_cast<float>(max) ? static_cast<float>(max) : value);
    _currentGameAmount = value;
    OnCurrentGameAmountChanged.Invoke(Truncate(_currentGameAmount));
}

void Wallet::Setup() {
    float saved = engine::SaveStore::LoadFloat(StoreKey(), startAmount);
    // Spending and adding never take an amount below 0: a negative one comes from an edited or damaged
    // save, and is put right (and saved so) here, once.
    const bool putRight = saved < 0.0f;
    if (putRight) {
        engine::Log::Warning("Wallet " + walletID + ": the saved amount " + std::to_string(saved) +
                             " is below 0; it is put right to 0");
        saved = 0.0f;
    }
    SetCurrentAmount(saved);
    SetCurrentGameAmount(0.0f);
    // The setters leave this flag alone, so it is set here: a plain load counts as unchanged,
    // while a corrected one lets the unforced Save below go through.
    _hasChanged = putRight;
    if (putRight) Save(false);
}

void Wallet::Save(bool force) {
    if (!force && !_hasChanged) return;
    engine::SaveStore::SaveFloat(StoreKey(), _currentAmount);
    _hasChanged = false;
}

int32_t Wallet::Add(float amount) {
    // Stopped here because std::max and Finite both let a NaN through, and it would then stick in
    // the amounts.
    if (std::isnan(amount)) {
        engine::Log::Warning("Wallet " + walletID + ": an amount that is not a number was not added");
        return Truncate(_currentAmount);
    }
    SetCurrentAmount(Finite(std::max(_currentAmount + amount, 0.0f)));
    OnWalletModified.Invoke({_currentAmount, amount, ModifyOperation::Add});
    _hasChanged = true;
    // Rounded down after each gain, so fractions do not build up: adding 2.5 twice from 0 gives
    // 5.0 in the main amount but 2 and then 4 here.
    SetCurrentGameAmount(Finite(std::floor(std::max(_currentGameAmount + amount, 0.0f))));
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, amount, ModifyOperation::Add});
    if (collectSound) collectSound->Play();
    return Truncate(_currentAmount);
}

bool Wallet::TryRemove(int32_t amount, bool force) {
    // Only the main amount decides. With 50 there and 10 in the current game, removing 30 leaves
    // 20 and 0. A forced removal of 80 leaves 0 in both, and the modified events still report 80.
    if (_currentAmount < static_cast<float>(amount) && !force) return false;
    const float a = static_cast<float>(amount);
    SetCurrentAmount(std::max(_currentAmount - a, 0.0f));
    OnWalletModified.Invoke({_currentAmount, a, ModifyOperation::Remove});
    _hasChanged = true;
    SetCurrentGameAmount(std::max(_currentGameAmount - a, 0.0f));
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, a, ModifyOperation::Remove});
    return true;
}

bool Wallet::Has(int32_t amount) const {
    // The same comparison as in TryRemove, on the untruncated amount: 9.5 does not cover 10.
    return _currentAmount >= static_cast<float>(amount);
}

void Wallet::ResetWallet() {
    // The start amount goes through the setter, so it is clamped too when hasMax is set.
    SetCurrentAmount(startAmount);
    OnWalletModified.Invoke({_currentAmount, 0.0f, ModifyOperation::Reset});
    _hasChanged = true;
    ResetCurrentGameAmount();
}

void Wallet::ResetCurrentGameAmount() {
    // The changed flag is not touched, since this amount is never written to the store.
    SetCurrentGameAmount(0.0f);
    OnCurrentGameAmountModified.Invoke({_currentGameAmount, 0.0f, ModifyOperation::Reset});
}

void Wallet::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<Wallet>("Wallet",
                            "A currency the player earns and spends: a saved main amount and the amount "
                            "gained in the game under way.")
        .BS_FIELD(walletID, "The identifier; part of the save key and what code finds the wallet by.")
        .BS_FIELD(walletName, "The name displays show.")
        .BS_FIELD(walletDescription, "A line saying what the currency is for.")
        .BS_FIELD(walletSprite, "The icon wallet displays show.")
        .BS_FIELD(collectSound, "The sound played on every gain.")
        .BS_FIELD(startAmount, "The amount before anything is saved, and after a reset.")
        .BS_FIELD(hasMax, "Keep the amounts within 0..max.")
        .BS_FIELD(max, "The highest amount when hasMax is set.")
        .BS_METHOD(ResetWallet)
        .BS_METHOD(ResetCurrentGameAmount);
}

}  // namespace kit
