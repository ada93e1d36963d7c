/*
 * Lets one message at a time through to the pop-up. Notify raises a busy flag and hands over the
 * text and sprite; the pop-up lowers the flag through NotificationDone once it is hidden. Setup
 * has to come before the first Notify, because it fills the lookup from type to sprite; a message
 * sent earlier would show without an icon.
 */
#include "kit/modules/notification/NotificationManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "kit/core/TarvelManager.h"
#include "kit/modules/notification/NotificationPopup.h"

namespace kit {

void NotificationManager::Setup(TarvelManager* manager) {
    s_instance = this;
    _tarvelManager = manager;
    _iconsDic.clear();
    // emplace leaves an existing key alone, so with two Warning rows the sprite of the first one
    // stays.
    for (const NotificationIcon& icon : icons) _iconsDic.emplace(icon.type, icon.sprite);
    if (notificationPopup)
        notificationPopup->gameObject().SetActive(false);
    else
        engine::Log::Warning("NotificationManager on " + gameObject().Path() + " has no notificationPopup");
}

void NotificationManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void NotificationManager::Notify(const std::string& text, bool force, float duration,
                                 NotificationIconType type) {
    if (!force && _isNotifying) return;
    // Leaves before the flag is raised: without a pop-up nothing would call NotificationDone, and
    // later unforced messages would all be dropped.
    if (!notificationPopup) return;
    _isNotifying = true;
    auto it = _iconsDic.find(type);
    notificationPopup->Notify(
        NotificationData(text, it == _iconsDic.end() ? engine::SpritePath{} : it->second), duration);
    if (TarvelManager::UseDebug()) engine::Log::Info("Notification => <color=White>" + text + "</color>");
}

void NotificationManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<NotificationManager>("NotificationManager",
                                             "The notification module: shows one short message at a time in "
                                             "a pop-up that slides in, stays and slides out.")
        .BS_FIELD(notificationPopup, "The pop-up that shows the message.")
        .BS_FIELD(icons, "Pictures by kind of message; the first row of a kind wins.");
}

}  // namespace kit
