#pragma once
// The wallet module: sets up and saves every wallet and finds one by its identifier.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kit/core/ISave.h"
#include "kit/core/ISetup.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class Wallet;

class WalletsManager : public engine::Component, public ISetup, public ISave {
public:
    static WalletsManager* Instance() { return s_instance; }

    /// The money wallet.
    Wallet* money = nullptr;
    /// The other wallets; custom wallets are appended.
    std::vector<Wallet*> wallets;

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    void Setup(TarvelManager* manager) override;
    void Save() override;
    void OnDestroy() override;

    Wallet* Money() const { return money; }
    /// Registers a wallet chosen at run time (ignored when its identifier is known).
    void AddCustomWallet(Wallet* wallet);
    /// The list itself.
    std::vector<Wallet*>& GetAllWallets() { return wallets; }
    /// Finds a wallet (the money wallet too) by identifier.
    bool TryGetWallet(const std::string& walletID, Wallet*& wallet) const;
    /// ResetWallet on every listed wallet.
    void ResetAllWallets();
    /// ResetCurrentGameAmount on every listed wallet.
    void ResetCurrentGameAmount();

    static void Register(engine::TypeRegistry& registry);

private:
    static inline WalletsManager* s_instance = nullptr;
    std::map<std::string, Wallet*> _walletsDic;
    TarvelManager* _tarvelManager = nullptr;
};

}  // namespace kit
