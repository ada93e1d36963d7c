#include "kit/RegisterKitTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "kit/core/CustomOpenInTarvel.h"
#include "kit/core/TarvelManager.h"
#include "kit/core/TarvelSettings.h"
#include "kit/core/TarvelTimeManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/savevalue/SaveValueManager.h"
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
#include "kit/ui/SimpleButton.h"
#include "kit/ui/Widget.h"

namespace kit {

using engine::TypeRegistry;

void RegisterKitTypes() {
    RegisterKitTypes(TypeRegistry::Shared());
}

void RegisterKitTypes(TypeRegistry& r) {
    // Core.
    r.RegisterAsset<TarvelSettings>("TarvelSettings")
        .Field("gameName", &TarvelSettings::gameName)
        .Field("privacyPolicy", &TarvelSettings::privacyPolicy)
        .Field("instagramLink", &TarvelSettings::instagramLink)
        .Field("facebookLink", &TarvelSettings::facebookLink);
    r.RegisterComponent<TarvelManager>("TarvelManager")
        .Field("useDebug", &TarvelManager::useDebug)
        .Field("frameRate", &TarvelManager::frameRate)
        .Method("SaveAllData", &TarvelManager::SaveAllData)
        .Method("OpenPrivacyPolicy", &TarvelManager::OpenPrivacyPolicy)
        .Method("RestoreIAP", &TarvelManager::RestoreIAP);
    r.RegisterComponent<TarvelTimeManager>("TarvelTimeManager")
        .Method("ResetTimeScale", &TarvelTimeManager::ResetTimeScale);
    r.RegisterComponent<CustomOpenInTarvel>("CustomOpenInTarvel")
        .Field("sprite", &CustomOpenInTarvel::sprite)
        .Field("text", &CustomOpenInTarvel::text);

    // Wallets.
    r.RegisterEnum<ModifyOperation>("ModifyOperation", {{"Add", ModifyOperation::Add},
                                                        {"Remove", ModifyOperation::Remove},
                                                        {"Reset", ModifyOperation::Reset}});
    r.RegisterAsset<Wallet>("Wallet")
        .Field("walletID", &Wallet::walletID)
        .Field("walletName", &Wallet::walletName)
        .Field("walletDescription", &Wallet::walletDescription)
        .Field("walletSprite", &Wallet::walletSprite)
        .Field("collectSound", &Wallet::collectSound)
        .Field("startAmount", &Wallet::startAmount)
        .Field("hasMax", &Wallet::hasMax)
        .Field("max", &Wallet::max)
        .Method("ResetWallet", &Wallet::ResetWallet)
        .Method("ResetCurrentGameAmount", &Wallet::ResetCurrentGameAmount);
    r.RegisterComponent<WalletsManager>("WalletsManager")
        .Field("money", &WalletsManager::money)
        .Field("wallets", &WalletsManager::wallets)
        .Method("ResetAllWallets", &WalletsManager::ResetAllWallets);

    // Scores.
    r.RegisterEnum<ScoreType>(
        "ScoreType", {{"CurrentScore", ScoreType::CurrentScore}, {"BestScore", ScoreType::BestScore}});
    r.RegisterAsset<ScoreData>("ScoreData")
        .Field("scoreID", &ScoreData::scoreID)
        .Field("scoreName", &ScoreData::scoreName)
        .Field("scoreSprite", &ScoreData::scoreSprite)
        .Field("startAmount", &ScoreData::startAmount)
        .Field("allowBelow0", &ScoreData::allowBelow0)
        .Method("ResetScore", &ScoreData::ResetScore)
        .Method("ResetBestScore", &ScoreData::ResetBestScore)
        .Method("ResetCompletely", &ScoreData::ResetCompletely);
    r.RegisterComponent<ScoreManager>("ScoreManager")
        .Field("mainScore", &ScoreManager::mainScore)
        .Field("scores", &ScoreManager::scores)
        .Method("ResetAllScores", &ScoreManager::ResetAllScores);

    // Level progress.
    r.RegisterComponent<LevelsManager>("LevelsManager")
        .Field("levelsCount", &LevelsManager::levelsCount)
        .Method("WinCurrentLevel", &LevelsManager::WinCurrentLevel);

    // Saved setting values.
    r.RegisterAsset<BaseSaveValue>("BaseSaveValue")
        .Field("itemID", &BaseSaveValue::itemID)
        .Field("itemName", &BaseSaveValue::itemName)
        .Field("itemSprite", &BaseSaveValue::itemSprite);
    r.RegisterAsset<SaveValueBool, BaseSaveValue>("SaveValueBool")
        .Field("initValue", &SaveValueBool::initValue)
        .Method("Toggle", &SaveValueBool::Toggle);
    r.RegisterAsset<SaveValueFloat, BaseSaveValue>("SaveValueFloat")
        .Field("minValue", &SaveValueFloat::minValue)
        .Field("maxValue", &SaveValueFloat::maxValue)
        .Field("initValue", &SaveValueFloat::initValue);
    r.RegisterAsset<SaveValueInt, BaseSaveValue>("SaveValueInt")
        .Field("min", &SaveValueInt::min)
        .Field("max", &SaveValueInt::max)
        .Field("startValue", &SaveValueInt::startValue);
    r.RegisterComponent<SaveValueManager>("SaveValueManager")
        .Field("saveValues", &SaveValueManager::saveValues);

    // Sound.
    r.RegisterAsset<SoundData>("SoundData")
        .Field("clip", &SoundData::clip)
        .Field("volume", &SoundData::volume)
        .Field("pitchOffset", &SoundData::pitchOffset)
        .Field("randomPitch", &SoundData::randomPitch)
        .Field("isActive", &SoundData::isActive)
        .Method("Play", &SoundData::Play);
    r.RegisterComponent<SoundManager>("SoundManager")
        .Field("sfxAudioSource", &SoundManager::sfxAudioSource)
        .Field("ambientAudioSource", &SoundManager::ambientAudioSource)
        .Field("click", &SoundManager::click)
        .Field("allSounds", &SoundManager::allSounds)
        .Field("ambientSettings", &SoundManager::ambientSettings)
        .Field("sfxSoundSettings", &SoundManager::sfxSoundSettings)
        .Method("Click", &SoundManager::Click);

    // Game loop.
    r.RegisterComponent<GameManager>("GameManager")
        .Field("useDebug", &GameManager::useDebug)
        .Field("debugControl", &GameManager::debugControl)
        .Field("pauseManager", &GameManager::pauseManager)
        .Method("EndGame", &GameManager::EndGame)
        .Method("StartGame", &GameManager::StartGameFromEvent)
        .Method("WinGame", &GameManager::WinGameFromEvent)
        .Method("LoseGame", &GameManager::LoseGameFromEvent)
        .Method("ReloadGame", &GameManager::ReloadGameFromEvent);
    r.RegisterComponent<GamePauseManager>("GamePauseManager")
        .Field("canPauseOnLoseFocus", &GamePauseManager::canPauseOnLoseFocus)
        .Field("gameManager", &GamePauseManager::gameManager)
        .Method("Pause", &GamePauseManager::PauseFromEvent)
        .Method("UnPause", &GamePauseManager::UnPauseFromEvent);

    // Scene flow.
    r.RegisterComponent<SceneLoaderAnimation>("SceneLoaderAnimation")
        .Field("duration", &SceneLoaderAnimation::duration)
        .Field("canvasGroup", &SceneLoaderAnimation::canvasGroup);
    r.RegisterComponent<SceneLoaderAnimation2, SceneLoaderAnimation>("SceneLoaderAnimation2")
        .Field("from", &SceneLoaderAnimation2::from)
        .Field("to", &SceneLoaderAnimation2::to)
        .Field("circle", &SceneLoaderAnimation2::circle);
    r.RegisterComponent<SceneLoader>("SceneLoader")
        .Field("sceneLoaderAnimation", &SceneLoader::sceneLoaderAnimation)
        .Field("canvasGroup", &SceneLoader::canvasGroup);
    r.RegisterComponent<SplashScreen>("SplashScreen")
        .Field("sceneToOpen", &SplashScreen::sceneToOpen)
        .Field("useSlider", &SplashScreen::useSlider)
        .Field("slider", &SplashScreen::slider)
        .Field("sliderCanvasGroup", &SplashScreen::sliderCanvasGroup)
        .Field("canvasGroup", &SplashScreen::canvasGroup);

    // UI widgets and buttons.
    r.RegisterRecord<WidgetEvents>("WidgetEvents")
        .Field("animateInEvent", &WidgetEvents::animateInEvent)
        .Field("animateOutEvent", &WidgetEvents::animateOutEvent)
        .Field("activeEvent", &WidgetEvents::activeEvent)
        .Field("inactiveEvent", &WidgetEvents::inactiveEvent);
    r.RegisterComponent<Widget>("Widget")
        .Field("events", &Widget::events)
        .Method("Open", &Widget::Open)
        .Method("Close", &Widget::Close);
    r.RegisterComponent<SimpleButton, Widget>("SimpleButton")
        .Field("button", &SimpleButton::button)
        .Field("text", &SimpleButton::text)
        .Field("useAnimation", &SimpleButton::useAnimation)
        .Field("clickSound", &SimpleButton::clickSound)
        .Field("debugMode", &SimpleButton::debugMode);
    using T = ActionButton::ActionButtonType;
    r.RegisterEnum<T>("ActionButtonType", {{"None", T::None},
                                           {"StartGame", T::StartGame},
                                           {"Pause", T::Pause},
                                           {"UnPause", T::UnPause},
                                           {"RestartGame", T::RestartGame},
                                           {"OpenPrivacyPolicy", T::OpenPrivacyPolicy},
                                           {"RestoreIAP", T::RestoreIAP},
                                           {"WinGame", T::WinGame},
                                           {"LoseGame", T::LoseGame},
                                           {"AddMoney", T::AddMoney},
                                           {"AddDiamond", T::AddDiamond},
                                           {"AddScore", T::AddScore},
                                           {"TestAsk", T::TestAsk},
                                           {"TestNotification", T::TestNotification}});
    // "type" names the component in content, so the button's own type is authored as "buttonType".
    r.RegisterComponent<ActionButton, SimpleButton>("ActionButton").Field("buttonType", &ActionButton::type);
}

}  // namespace kit
