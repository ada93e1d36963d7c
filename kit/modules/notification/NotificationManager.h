#pragma once
// The notification module: shows one short message at a time in its pop-up, with an icon chosen from
// its table by type, for a number of real seconds. There is no queue: while a message is showing, a new
// one is dropped, or, when forced, replaces it at once.
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentPath.h"
#include "engine/core/Component.h"
#include "kit/core/ISetup.h"
#include "kit/modules/notification/NotificationIcon.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class NotificationPopup;

class NotificationManager : public engine::Component, public ISetup {
public:
    static NotificationManager* Instance() { return s_instance; }

    /// The pop-up view.
    NotificationPopup* notificationPopup = nullptr;
    /// The icon table; the first row of a type wins.
    std::vector<NotificationIcon> icons;

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    /// Publishes the module, builds the icon lookup and hides the pop-up.
    void Setup(TarvelManager* manager) override;
    void OnDestroy() override;

    /// Shows `text` with the icon of `type` for `duration` real seconds (besides the fades); dropped
    /// while a message is showing unless `force`.
    void Notify(const std::string& text, bool force, float duration, NotificationIconType type);
    /// Called by the pop-up once it has hidden itself.
    void NotificationDone() { _isNotifying = false; }
    /// A message is on screen (from Notify until the pop-up has hidden itself).
    bool IsNotifying() const { return _isNotifying; }

    static void Register(engine::TypeRegistry& registry);

private:
    static inline NotificationManager* s_instance = nullptr;
    bool _isNotifying = false;
    std::map<NotificationIconType, engine::SpritePath> _iconsDic;
    TarvelManager* _tarvelManager = nullptr;
};

}  // namespace kit
