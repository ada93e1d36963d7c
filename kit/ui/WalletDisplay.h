#pragma once
// Shows a wallet's main amount or its current-game amount, rounded down, and follows every change
// while enabled; optionally punches an icon on gains and spendings (not on resets).
#include <cstdint>

#include "engine/core/EnumTable.h"

#include "engine/core/Subscription.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/ui/BaseDisplay.h"

namespace engine {
class TypeRegistry;
class GameObject;
class Image;
}  // namespace engine

namespace kit {

enum class WalletDisplayType : int32_t { MainValue = 0, CurrentGameValue = 1 };

class WalletDisplay : public BaseDisplay {
public:
    WalletDisplayType type = WalletDisplayType::MainValue;
    Wallet* wallet = nullptr;
    /// Shows the wallet's sprite when set.
    engine::Image* walletImage = nullptr;
    /// Punch `iconToAnimate` on every change but a reset.
    bool animateWhenUpdated = false;
    engine::GameObject* iconToAnimate = nullptr;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    /// "Wallet Display => " and the wallet's name.
    std::string GetDisplayName() const override;

    static void Register(engine::TypeRegistry& registry);

private:
    void OnModified(Wallet::WalletModifyData data);
    void Show(float amount);

    engine::Subscription _subscription;
};

/// The names content and messages use for the values.
const engine::EnumTable<WalletDisplayType>& NameTable(WalletDisplayType);

/// The enumerator's name ("MainValue"), or "" for a value outside the table.
const char* ToString(WalletDisplayType type);

}  // namespace kit
