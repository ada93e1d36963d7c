#pragma once
// The notification pop-up: shows a message (text and icon), fades and slides in, holds for the
// message's real seconds and goes again. A tap on it, or a drag upward of more than 20 pixels, sends
// it away early.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandlers.h"
#include "kit/modules/notification/NotificationData.h"

namespace engine {
class Image;
class Text;
class TypeRegistry;
}  // namespace engine

namespace kit {

class NotificationManager;
class NotificationPopupAnimation;

class NotificationPopup : public engine::Component,
                          public engine::IPointerClickHandler,
                          public engine::IDragHandler {
public:
    /// Pixels a drag must move up before it dismisses the pop-up.
    static constexpr float DismissDragPixels = 20.0f;

    /// Shows the message.
    engine::Text* text = nullptr;
    /// Shows the icon, sized to the sprite.
    engine::Image* iconImage = nullptr;
    NotificationPopupAnimation* popupAnimation = nullptr;

    void OnCreate() override;
    /// Shows `data` for `duration` real seconds, dropping whatever the pop-up was doing.
    void Notify(const NotificationData& data, float duration);
    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;

    /// In its show-hold-hide routine (not in a dismissal).
    bool IsNotifying() const { return _isNotifying; }
    const NotificationData& Data() const { return _notificationData; }

    static void Register(engine::TypeRegistry& registry);

private:
    engine::Routine Show(NotificationData data, float duration);
    void ForceQuit();
    void Hidden();

    NotificationData _notificationData;
    NotificationManager* _notificationManager = nullptr;
    bool _isNotifying = false;
};

}  // namespace kit
