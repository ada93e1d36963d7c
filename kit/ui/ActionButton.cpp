/*
 * Runs one fixed action per button, chosen by its type. Click lets the base button react first,
 * then switches on the type and calls the manager concerned through its static Instance. Managers
 * are looked up at the time of the tap and checked for null, so an action whose manager is absent
 * does nothing. The name table at the end supplies the text for ToString and, through it, for
 * GetButtonName.
 */
#include "kit/ui/ActionButton.h"

#include "engine/content/TypeRegistry.h"
#include "kit/core/TarvelManager.h"
#include "kit/modules/ask/AskManager.h"
#include "kit/modules/ask/Question.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/notification/NotificationManager.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/modules/score/ScoreManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"

namespace kit {

using Type = ActionButton::ActionButtonType;

const char* ToString(Type type) {
    // The argument to NameTable only selects the overload for this enum; the lookup itself is done
    // by NameOf.
    return NameTable(type).NameOf(type);
}

std::string ActionButton::GetButtonName() const {
    return std::string("Action Button -> ") + ToString(type);
}

namespace {
void AddToWallet(const char* id, float amount) {
    Wallet* wallet = nullptr;
    // The id is matched against walletID in the manager's map, so "Money" needs a wallet carrying
    // exactly that identifier, whatever the manager's money field points to. An unknown id adds
    // nothing.
    if (WalletsManager* wallets = WalletsManager::Instance(); wallets && wallets->TryGetWallet(id, wallet))
        wallet->Add(amount);
}
}  // namespace

void ActionButton::TestAsk() {
    AskManager* ask = AskManager::Instance();
    if (!ask) return;
    // The callbacks are made once and shared by every question this button asks.
    if (!_onYes) {
        // Captures nothing and finds the wallet when the answer is given, so it does not depend on
        // this button still existing.
        _onYes = [] {
            Wallet* diamond = nullptr;
            if (WalletsManager* wallets = WalletsManager::Instance();
                !wallets || !wallets->TryGetWallet("Diamond", diamond))
                return;
            // The 250 is also written out in TestAskText and TestAskRewardText; change the three
            // together. Without a "Diamond" wallet the callback has already returned, so no reward
            // is announced that was not paid.
            diamond->Add(250.0f);
            if (NotificationManager* notifications = NotificationManager::Instance())
                notifications->Notify(TestAskRewardText, true, 2.0f, NotificationIconType::Idle);
        };
        // A callable that does nothing, not an empty std::function, which would throw
        // std::bad_function_call when invoked.
        _onNo = [] {};
    }
    ask->Ask(Question(TestAskText, {QuestionAnswer("YES!", engine::Color(0.0f, 0.0f, 1.0f, 1.0f), _onYes),
                                    QuestionAnswer("NO!", engine::Color(1.0f, 0.0f, 0.0f, 1.0f), _onNo)}),
             true, false);
}

void ActionButton::Click() {
    SimpleButton::Click();
    GameManager* game = GameManager::Instance();
    // There is no default label: each enumerator has its own case, and a number outside the enum
    // falls through without an action. A new type needs a case here and an entry in NameTable.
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
            // Goes through Wallet::Add, so the tap also raises the wallet's events and plays its
            // collect sound if one is set.
            AddToWallet("Money", 10.0f);
            break;
        case Type::AddDiamond:
            AddToWallet("Diamond", 10.0f);
            break;
        case Type::AddScore:
            // Both the manager and its main score may be missing, so each is checked before the 10
            // points are added.
            if (ScoreManager* scores = ScoreManager::Instance(); scores && scores->MainScore())
                scores->MainScore()->Add(10);
            break;
        case Type::TestAsk:
            TestAsk();
            break;
        case Type::TestNotification:
            if (NotificationManager* notifications = NotificationManager::Instance())
                notifications->Notify(TestNotificationText, true, 2.0f, NotificationIconType::Idle);
            break;
        case Type::None:
            break;
    }
}

const engine::EnumTable<ActionButton::ActionButtonType>& NameTable(ActionButton::ActionButtonType) {
    using E = ActionButton::ActionButtonType;
    // These strings are what content refers to, so renaming one breaks content that uses the old
    // name. Static storage keeps the returned table reference valid after the call.
    static constexpr engine::EnumEntry<E> names[] = {{E::None, "None"},
                                                     {E::StartGame, "StartGame"},
                                                     {E::Pause, "Pause"},
                                                     {E::UnPause, "UnPause"},
                                                     {E::RestartGame, "RestartGame"},
                                                     {E::OpenPrivacyPolicy, "OpenPrivacyPolicy"},
                                                     {E::RestoreIAP, "RestoreIAP"},
                                                     {E::WinGame, "WinGame"},
                                                     {E::LoseGame, "LoseGame"},
                                                     {E::AddMoney, "AddMoney"},
                                                     {E::AddDiamond, "AddDiamond"},
                                                     {E::AddScore, "AddScore"},
                                                     {E::TestAsk, "TestAsk"},
                                                     {E::TestNotification, "TestNotification"}};
    static constexpr engine::EnumTable<E> table("ActionButtonType", names);
    return table;
}

void ActionButton::Register(engine::TypeRegistry& r) {
    // "type" names the component in content, so the button's own type is authored as "buttonType".
    r.RegisterComponent<ActionButton, SimpleButton>(
         "ActionButton",
         "A button that runs one fixed action of the game: start, pause, resume, restart, win, lose, open "
         "the privacy policy, or a test action.")
        .Field("buttonType", &ActionButton::type, "The action a tap runs.");
}

}  // namespace kit
