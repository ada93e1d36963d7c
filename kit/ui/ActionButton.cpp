#include "kit/ui/ActionButton.h"

#include "kit/core/TarvelManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/modules/score/ScoreManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"

namespace kit {

using Type = ActionButton::ActionButtonType;

const char* ToString(Type type) {
    switch (type) {
        case Type::None:
            return "None";
        case Type::StartGame:
            return "StartGame";
        case Type::Pause:
            return "Pause";
        case Type::UnPause:
            return "UnPause";
        case Type::RestartGame:
            return "RestartGame";
        case Type::OpenPrivacyPolicy:
            return "OpenPrivacyPolicy";
        case Type::RestoreIAP:
            return "RestoreIAP";
        case Type::WinGame:
            return "WinGame";
        case Type::LoseGame:
            return "LoseGame";
        case Type::AddMoney:
            return "AddMoney";
        case Type::AddDiamond:
            return "AddDiamond";
        case Type::AddScore:
            return "AddScore";
        case Type::TestAsk:
            return "TestAsk";
        case Type::TestNotification:
            return "TestNotification";
    }
    return "";
}

std::string ActionButton::GetButtonName() const {
    return std::string("Action Button -> ") + ToString(type);
}

namespace {
void AddToWallet(const char* id, float amount) {
    Wallet* wallet = nullptr;
    if (WalletsManager* wallets = WalletsManager::Instance(); wallets && wallets->TryGetWallet(id, wallet))
        wallet->Add(amount);
}
}  // namespace

void ActionButton::Click() {
    SimpleButton::Click();
    GameManager* game = GameManager::Instance();
    switch (type) {
        case Type::StartGame:
            if (game) game->StartGame();
            break;
        case Type::Pause:
            if (game && game->PauseManager()) game->PauseManager()->SetPause(true);
            break;
        case Type::UnPause:
            if (game && game->PauseManager()) game->PauseManager()->SetPause(false);
            break;
        case Type::RestartGame:
            if (game) game->ReloadGame();
            break;
        case Type::OpenPrivacyPolicy:
            if (TarvelManager* m = TarvelManager::Instance()) m->OpenPrivacyPolicy();
            break;
        case Type::RestoreIAP:
            if (TarvelManager* m = TarvelManager::Instance()) m->RestoreIAP();
            break;
        case Type::WinGame:
            if (game) game->WinGame();
            break;
        case Type::LoseGame:
            if (game) game->LoseGame();
            break;
        case Type::AddMoney:
            AddToWallet("Money", 10.0f);
            break;
        case Type::AddDiamond:
            AddToWallet("Diamond", 10.0f);
            break;
        case Type::AddScore:
            if (ScoreManager* scores = ScoreManager::Instance(); scores && scores->MainScore())
                scores->MainScore()->Add(10);
            break;
        // The question and notification pop-ups are not part of the kit yet: these test actions
        // do nothing beyond the base click until those modules exist.
        case Type::TestAsk:
        case Type::TestNotification:
        case Type::None:
            break;
    }
}

}  // namespace kit
