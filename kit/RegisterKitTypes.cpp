/*
 * Gathers the kit's type registrations in one place, so that a single call makes them known to a
 * registry. The overload without arguments forwards to the one that takes a registry, which passes
 * that same registry to each type in turn. Classes describe themselves through their own static
 * Register, while enums go through RegisterEnum. No state is kept here, so a repeated call sends
 * every registration to the registry again.
 */
#include "kit/RegisterKitTypes.h"

#include "engine/content/TypeRegistry.h"
#include "kit/core/CustomOpenInTarvel.h"
#include "kit/core/GameAction.h"
#include "kit/core/ModifyOperation.h"
#include "kit/core/TarvelManager.h"
#include "kit/core/TarvelSettings.h"
#include "kit/core/TarvelTimeManager.h"
#include "kit/modules/animation/AnimationObject.h"
#include "kit/modules/animation/AnimationPath.h"
#include "kit/modules/animation/MoveAnimationLoop.h"
#include "kit/modules/animation/RotateAnimationLoop.h"
#include "kit/modules/animation/ScaleAnimationLoop.h"
#include "kit/modules/ask/AskManager.h"
#include "kit/modules/ask/AskPopup.h"
#include "kit/modules/ask/AskPopupAnimation.h"
#include "kit/modules/creative/CreativePointer.h"
#include "kit/modules/gameloop/GameDebugManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/gameloop/GameState.h"
#include "kit/modules/gameloop/GameStateUI.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/notification/NotificationIcon.h"
#include "kit/modules/notification/NotificationManager.h"
#include "kit/modules/notification/NotificationPopup.h"
#include "kit/modules/notification/NotificationPopupAnimation.h"
#include "kit/modules/savevalue/BaseSaveValue.h"
#include "kit/modules/savevalue/SaveValueManager.h"
#include "kit/modules/savevalue/SaveValueSwitcher.h"
#include "kit/modules/savevalue/SaveValues.h"
#include "kit/modules/sceneloader/SceneLoader.h"
#include "kit/modules/sceneloader/SceneLoaderAnimation.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/modules/score/ScoreManager.h"
#include "kit/modules/sound/SoundData.h"
#include "kit/modules/sound/SoundManager.h"
#include "kit/modules/splash/SplashScreen.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"
#include "kit/ui/ActionButton.h"
#include "kit/ui/AnimateItem.h"
#include "kit/ui/AnimateItemIdle.h"
#include "kit/ui/BaseDisplay.h"
#include "kit/ui/ButtonAnimation.h"
#include "kit/ui/CurrentLevelDisplay.h"
#include "kit/ui/DeveloperOnly.h"
#include "kit/ui/Hint.h"
#include "kit/ui/Menu.h"
#include "kit/ui/MenuBackground.h"
#include "kit/ui/MenuButton.h"
#include "kit/ui/MenuManager.h"
#include "kit/ui/SafeAreaInset.h"
#include "kit/ui/ScoreDisplay.h"
#include "kit/ui/SettingsMenu.h"
#include "kit/ui/SimpleButton.h"
#include "kit/ui/SimpleSlider.h"
#include "kit/ui/Switcher.h"
#include "kit/ui/UIManager.h"
#include "kit/ui/WalletDisplay.h"
#include "kit/ui/Widget.h"
#include "kit/ui/WinMenu.h"

namespace kit {

using engine::TypeRegistry;

// The argument selects the other overload, so this is not recursion. Callers that want a registry
// of their own call that overload directly.
void RegisterKitTypes() {
    RegisterKitTypes(TypeRegistry::Shared());
}

void RegisterKitTypes(TypeRegistry& r) {
    // Core.
    TarvelSettings::Register(r);
    // Besides its fields, this type registers SaveAllData, OpenPrivacyPolicy and RestoreIAP as
    // methods, so renaming one of them in C++ also affects its registration.
    TarvelManager::Register(r);
    TarvelTimeManager::Register(r);
    // The component has no run-time behaviour, but scene objects can carry it, so its type is
    // registered like the others.
    CustomOpenInTarvel::Register(r);
    // An enum cannot have a static Register member, so it is registered through the template. Its
    // header declares the NameTable overload with the names content uses.
    r.RegisterEnum<GameAction>();

    // Wallets.
    r.RegisterEnum<ModifyOperation>();
    // ModifyOperation, registered just above, also serves score modification records, which is why
    // the score group does not register it again.
    Wallet::Register(r);
    WalletsManager::Register(r);

    // Scores.
    r.RegisterEnum<ScoreType>();
    ScoreData::Register(r);
    ScoreManager::Register(r);

    // Level progress.
    LevelsManager::Register(r);

    // Saved setting values.
    BaseSaveValue::Register(r);
    // Each kind of saved value has its own call; a new kind needs another line beside these.
    SaveValueBool::Register(r);
    SaveValueFloat::Register(r);
    SaveValueInt::Register(r);
    SaveValueManager::Register(r);

    // Sound.
    SoundData::Register(r);
    SoundManager::Register(r);

    // Game loop.
    r.RegisterEnum<GameState>();
    GameManager::Register(r);
    GamePauseManager::Register(r);

    // Scene flow.
    SceneLoaderAnimation::Register(r);
    // This is a type separate from SceneLoaderAnimation and needs its own call, though no include
    // bears its name: its declaration arrives through one of the headers above.
    SceneLoaderAnimation2::Register(r);
    SceneLoader::Register(r);
    SplashScreen::Register(r);

    // UI widgets and buttons.
    WidgetEvents::Register(r);
    Widget::Register(r);
    SimpleButton::Register(r);
    ActionButton::Register(r);
    UIManager::Register(r);

    // Menus.
    Menu::Register(r);
    SettingsMenu::Register(r);
    WinMenu::Register(r);
    MenuBackground::Register(r);
    MenuButton::Register(r);
    MenuManager::Register(r);

    // Controls, displays and UI animations.
    Switcher::Register(r);
    // Grouped here by its role as a control, although its header belongs to the savevalue module.
    SaveValueSwitcher::Register(r);
    SimpleSlider::Register(r);
    BaseDisplay::Register(r);
    WalletDisplay::Register(r);
    ScoreDisplay::Register(r);
    CurrentLevelDisplay::Register(r);
    AnimateItem::Register(r);
    AnimateItemIdle::Register(r);
    ButtonAnimation::Register(r);
    SafeAreaInset::Register(r);
    Hint::Register(r);
    DeveloperOnly::Register(r);

    // Pop-ups.
    NotificationIcon::Register(r);
    NotificationPopupAnimation::Register(r);
    NotificationPopup::Register(r);
    NotificationManager::Register(r);
    AskPopupAnimation::Register(r);
    AskPopup::Register(r);
    AskManager::Register(r);

    // Animation components.
    AnimationObject::Register(r);
    MoveAnimationLoop::Register(r);
    RotateAnimationLoop::Register(r);
    ScaleAnimationLoop::Register(r);
    AnimationPath::Register(r);

    // Creative tools.
    CreativePointer::Register(r);

    // Panels that follow the game loop, and its score shortcuts.
    GameStateUI::Register(r);
    // Its header sits in the gameloop module beside GameManager, but it is registered here with
    // the panels, so look in both groups when changing that module's types.
    GameDebugManager::Register(r);
}

}  // namespace kit
