#pragma once
// A button that runs one fixed action chosen in content: start, pause, unpause, restart, win or lose
// the game, open the privacy policy, the restore request, and test actions that add currency or score,
// ask a question or show a notification.
#include <cstdint>
#include <functional>

#include "engine/core/EnumTable.h"
#include "kit/ui/SimpleButton.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class ActionButton : public SimpleButton {
public:
    enum class ActionButtonType : int32_t {
        None = 0,
        StartGame = 1,
        Pause = 2,
        UnPause = 3,
        RestartGame = 4,
        OpenPrivacyPolicy = 5,
        RestoreIAP = 6,
        WinGame = 100,
        LoseGame = 101,
        AddMoney = 102,
        AddDiamond = 103,
        AddScore = 104,
        TestAsk = 105,
        TestNotification = 106,
    };

    static constexpr const char* TestAskText = "Would you like to watch an Ad for 250 Diamonds?";
    static constexpr const char* TestAskRewardText = "Congrats ,You've got 250 diamond";
    static constexpr const char* TestNotificationText = "This is a new Notification from Test Button";

    ActionButtonType type = ActionButtonType::None;

    /// "Action Button -> {type}".
    std::string GetButtonName() const override;
    void Click() override;

    static void Register(engine::TypeRegistry& registry);

private:
    void TestAsk();

    std::function<void()> _onYes;
    std::function<void()> _onNo;
};

/// The names content and messages use for the values.
const engine::EnumTable<ActionButton::ActionButtonType>& NameTable(ActionButton::ActionButtonType);

/// The enumerator's name ("StartGame"), or "" for a value outside the table.
const char* ToString(ActionButton::ActionButtonType type);

}  // namespace kit
