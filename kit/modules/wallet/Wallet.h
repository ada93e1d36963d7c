#pragma once
// A currency the player earns and spends. The main amount is saved; the current-game amount counts
// what was gained in the game under way and is never saved. A data asset: one shared object for the
// whole run, seen by every scene.
#include <cstdint>
#include <string>

#include "engine/content/ContentPath.h"
#include "engine/content/DataAsset.h"
#include "engine/core/Event.h"
#include "kit/core/ModifyOperation.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class SoundData;

class Wallet : public engine::DataAsset {
public:
    struct WalletModifyData {
        float CurrentAmount = 0.0f;   // the amount after the change
        float ModifiedAmount = 0.0f;  // the amount asked for, before clamping; 0 for Reset
        ModifyOperation Operation = ModifyOperation::Add;
    };

    std::string walletID = "WalletID";
    std::string walletName = "Wallet Name";
    std::string walletDescription = "Wallet Description";
    engine::SpritePath walletSprite;
    SoundData* collectSound = nullptr;
    float startAmount = 10.0f;
    bool hasMax = false;
    int32_t max = 10;

    engine::Event<int32_t> OnCurrentAmountChanged;
    engine::Event<int32_t> OnCurrentGameAmountChanged;
    engine::Event<WalletModifyData> OnWalletModified;
    engine::Event<WalletModifyData> OnCurrentGameAmountModified;

    const std::string& WalletID() const { return walletID; }
    const std::string& WalletName() const { return walletName; }
    const std::string& WalletDescription() const { return walletDescription; }
    const engine::SpritePath& WalletSprite() const { return walletSprite; }
    SoundData* CollectSound() const { return collectSound; }
    float CurrentAmount() const { return _currentAmount; }
    float CurrentGameAmount() const { return _currentGameAmount; }

    /// Loads the main amount from the save store (startAmount when nothing is saved).
    void Setup();
    /// Writes the main amount when forced or changed since it was loaded or saved.
    void Save(bool force);
    /// Adds to both amounts (never below 0), raises both modification events, plays the collect sound.
    /// Returns the new main amount truncated toward zero.
    int32_t Add(float amount);
    /// Removes from both amounts if the main amount covers it, or always when forced.
    bool TryRemove(int32_t amount, bool force);
    /// CurrentAmount >= amount.
    bool Has(int32_t amount) const;
    /// Main amount back to startAmount, current-game amount to 0.
    void ResetWallet();
    /// Current-game amount to 0.
    void ResetCurrentGameAmount();

    /// "CurrentWalletValue" followed by the identifier.
    std::string StoreKey() const;
    bool HasChanged() const { return _hasChanged; }

    static void Register(engine::TypeRegistry& registry);

private:
    void SetCurrentAmount(float value);
    void SetCurrentGameAmount(float value);

    bool _hasChanged = false;
    float _currentAmount = 0.0f;
    float _currentGameAmount = 0.0f;
};

}  // namespace kit
