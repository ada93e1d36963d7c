/*
 * Takes one message through a routine: fill in text and icon, fade in, wait, fade out, hide.
 * Notify starts that routine, and a click or an upward drag cuts it short through ForceQuit. Both
 * stop the running routines first, so an old message cannot hide a newer one. Either way the end
 * is Hidden, which frees the manager for the next message.
 */
#include "kit/modules/notification/NotificationPopup.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/modules/notification/NotificationManager.h"
#include "kit/modules/notification/NotificationPopupAnimation.h"

namespace kit {

void NotificationPopup::OnCreate() {
    _notificationManager = GetComponentInParent<NotificationManager>(true);
    if (!_notificationManager)
        engine::Log::Warning("NotificationPopup on " + gameObject().Path() +
                             " has no NotificationManager above it");
}

void NotificationPopup::Notify(const NotificationData& data, float duration) {
    _isNotifying = true;
    gameObject().SetActive(true);
    // The tweens of the routines stopped here run on beside the new ones; the newer ones decide the look.
    StopAllRoutines();
    StartRoutine(Show(data, duration));
}

// The data is taken by value because the routine can run on after Notify has returned, when the
// temporary the manager passed is gone.
engine::Routine NotificationPopup::Show(NotificationData data, float duration) {
    _notificationData = std::move(data);
    if (text) text->SetText(_notificationData.Text);
    if (iconImage) {
        iconImage->SetSprite(_notificationData.Sprite);
        // A type without an icon row arrives with an empty sprite, which has no size to take over.
        if (!_notificationData.Sprite.Empty()) iconImage->SetNativeSize();
    }
    gameObject().SetActive(true);
    if (popupAnimation) co_await popupAnimation->FadeIn({});
    co_await engine::WaitForSecondsRealtime(duration);
    if (popupAnimation) co_await popupAnimation->FadeOut({});
    Hidden();
    _isNotifying = false;
}

void NotificationPopup::Hidden() {
    gameObject().SetActive(false);
    if (_notificationManager) _notificationManager->NotificationDone();
}

void NotificationPopup::ForceQuit() {
    // Cleared at once so that further drag events during the fade-out do not start it again. The
    // stopped Show no longer reaches Hidden, so this method has to see to that call itself.
    _isNotifying = false;
    StopAllRoutines();
    if (popupAnimation)
        StartRoutine(popupAnimation->FadeOut([this] { Hidden(); }));
    else
        Hidden();
}

void NotificationPopup::OnPointerClick(const engine::PointerEventData&) {
    ForceQuit();
}

void NotificationPopup::OnDrag(const engine::PointerEventData& data) {
    // Measured from where the press began: pressed at y 100, a drag to 120 does nothing and one to
    // 121 dismisses.
    if (_isNotifying && data.position.y - data.pressPosition.y > DismissDragPixels) ForceQuit();
}

void NotificationPopup::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<NotificationPopup>(
         "NotificationPopup",
         "The notification pop-up: an icon and a message, dismissed early by a tap or an upward drag.")
        .BS_FIELD(text, "The label the message is written into.")
        .BS_FIELD(iconImage, "The image the icon is shown in, sized to the picture.")
        .BS_FIELD(popupAnimation, "How the pop-up slides and fades in and out.");
}

}  // namespace kit
