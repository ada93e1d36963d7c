/*
 * Shows one of a wallet's two amounts as a whole number and can punch an icon when it changes.
 * OnEnable subscribes to the event matching the chosen type and draws the present amount; both
 * events then lead to OnModified, which draws through Show. OnDisable ends the subscription, and
 * the next OnEnable reads the amount afresh.
 */
#include "kit/ui/WalletDisplay.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"

namespace kit {

// The argument's value is ignored; its type alone selects this overload. The table is static, so
// the returned reference stays valid.
const engine::EnumTable<WalletDisplayType>& NameTable(WalletDisplayType) {
    using E = WalletDisplayType;
    static constexpr engine::EnumEntry<E> names[] = {{E::MainValue, "MainValue"},
                                                     {E::CurrentGameValue, "CurrentGameValue"}};
    static constexpr engine::EnumTable<E> table("WalletDisplayType", names);
    return table;
}

const char* ToString(WalletDisplayType type) {
    return NameTable(type).NameOf(type);
}

void WalletDisplay::OnStart() {
    if (walletImage && wallet) walletImage->SetSprite(wallet->WalletSprite());
}

void WalletDisplay::Show(float amount) {
    // Wallets hold floats up to 3.4e38; converting one past the 64-bit range is undefined (it came out
    // as the most negative number), so the text stops at the range's ends.
    constexpr float top = 9223372036854775808.0f;  // 2^63, exact as a float
    // Floor rounds towards negative infinity, so 12.7 shows 12 and -0.5 shows -1.
    const float whole = std::floor(amount);
    long long shown = 0;
    // The range checks must come before the cast. An amount of 1e20 stops at 9223372036854775807,
    // and infinities end at the limits too; NaN fails both comparisons and reaches the last test.
    if (whole >= top)
        shown = std::numeric_limits<long long>::max();
    else if (whole <= -top)
        shown = std::numeric_limits<long long>::min();
    else if (!std::isnan(whole))  // NaN shows 0
        shown = static_cast<long long>(whole);
    UpdateText(std::to_string(shown));
}

void WalletDisplay::OnEnable() {
    BaseDisplay::OnEnable();
    if (!wallet) {
        engine::Log::Warning("WalletDisplay on " + gameObject().Path() + " has no wallet");
        return;
    }
    if (type == WalletDisplayType::CurrentGameValue) {
        _subscription = wallet->OnCurrentGameAmountModified.Subscribe(this, &WalletDisplay::OnModified);
        Show(wallet->CurrentGameAmount());
    } else {
        _subscription = wallet->OnWalletModified.Subscribe(this, &WalletDisplay::OnModified);
        Show(wallet->CurrentAmount());
    }
}

void WalletDisplay::OnDisable() {
    _subscription.End();
}

void WalletDisplay::OnModified(Wallet::WalletModifyData data) {
    // The amount comes from the event's data, so this handler need not know which of the two
    // amounts is followed.
    Show(data.CurrentAmount);
    // The text is already updated here; a reset only skips the punch.
    if (data.Operation == ModifyOperation::Reset || !animateWhenUpdated || !iconToAnimate) return;
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    engine::Transform& icon = iconToAnimate->transform();
    // Gains can follow each other faster than the 0.2 s punch. Stopping the old one and restoring
    // scale 1 keeps a half-punched size from becoming the base of the next.
    tweens->Kill(icon, false);
    icon.SetLocalScale(engine::Vec3::One);
    tweens->PunchScale(icon, engine::Vector3(0.1f), 0.2f, 10.0f, 1.0f);
}

std::string WalletDisplay::GetDisplayName() const {
    return "Wallet Display => " + (wallet ? wallet->WalletName() : std::string());
}

void WalletDisplay::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<WalletDisplay, BaseDisplay>("WalletDisplay",
                                                    "Shows a wallet's main or current-game amount, rounded "
                                                    "down, and follows every change while enabled.")
        .Field("displayType", &WalletDisplay::type,
               "The main amount or the amount gained in the game under way.")
        .BS_FIELD(wallet, "The wallet shown.")
        .BS_FIELD(walletImage, "Shows the wallet's icon when set.")
        .BS_FIELD(animateWhenUpdated, "Punch the icon on every gain and spending (not on resets).")
        .BS_FIELD(iconToAnimate, "The icon punched.");
}

}  // namespace kit
