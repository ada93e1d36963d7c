/*
 * Sets up the wallets and indexes them by identifier, so that other code can reach one through
 * Instance and TryGetWallet. Setup has to run first, as it publishes the instance and fills the
 * map; wallets added later join both the list and the map.
 */
#include "kit/modules/wallet/WalletsManager.h"

#include "engine/content/TypeRegistry.h"
#include "kit/modules/wallet/Wallet.h"

namespace kit {

void WalletsManager::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    s_instance = this;
    _walletsDic.clear();
    for (Wallet* w : wallets) {
        if (!w) continue;
        // A later wallet with the same identifier is still set up but cannot be looked up.
        _walletsDic.emplace(w->walletID, w);  // the first wallet with an identifier wins
        w->Setup();
    }
    if (money) {
        money->Setup();
        _walletsDic.emplace(money->walletID, money);
    }
}

void WalletsManager::OnDestroy() {
    // Another manager may have taken over the instance in its own Setup; that one is left in
    // place.
    if (s_instance == this) s_instance = nullptr;
}

void WalletsManager::Save() {
    for (Wallet* w : wallets)
        if (w) w->Save(false);
}

void WalletsManager::AddCustomWallet(Wallet* wallet) {
    if (!wallet || _walletsDic.count(wallet->walletID)) return;
    _walletsDic.emplace(wallet->walletID, wallet);
    // This can reallocate the list, so do not add a wallet while iterating over GetAllWallets.
    wallets.push_back(wallet);
    wallet->Setup();
}

bool WalletsManager::TryGetWallet(const std::string& walletID, Wallet*& wallet) const {
    auto it = _walletsDic.find(walletID);
    // The output is overwritten on a miss too, with null.
    wallet = it == _walletsDic.end() ? nullptr : it->second;
    return wallet != nullptr;
}

void WalletsManager::ResetAllWallets() {
    for (Wallet* w : wallets)
        if (w) w->ResetWallet();
}

void WalletsManager::ResetCurrentGameAmount() {
    for (Wallet* w : wallets)
        if (w) w->ResetCurrentGameAmount();
}

void WalletsManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<WalletsManager>(
         "WalletsManager", "The wallet module: loads and saves every wallet and finds one by its identifier.")
        .BS_FIELD(money, "The money wallet, paid for balls that reach goals and spent on gates and upgrades.")
        .BS_FIELD(wallets, "The other wallets; wallets asked for at run time are added.")
        .BS_METHOD(ResetAllWallets);
}

}  // namespace kit
