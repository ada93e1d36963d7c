#pragma once
// The menu module of the UI: finds every menu below it when the UI root sets it up, registers each
// under its name (the first of a name wins), shows the start menu and hides the others; afterwards it
// opens and closes menus by name or by reference, at once or after a delay of real time. Names that
// are not registered are ignored.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "kit/ui/ISetupUI.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class Menu;
class Widget;

class MenuManager : public engine::Component, public ISetupUI {
public:
    static MenuManager* Instance() { return s_instance; }

    /// The menu shown after set-up (may be none).
    Menu* startMenu = nullptr;

    UIManager* GetUIManager() const override { return _uiManager; }
    void Setup(UIManager* uiManager) override;
    void OnDestroy() override;

    /// The registered menu of that name.
    bool TryGetMenu(const std::string& menuName, Menu*& menu) const;
    /// Shows (value true) or hides the menu, after `delay` seconds of real time when positive;
    /// nothing for no menu.
    void ActivateMenu(Menu* menu, bool value, bool useAnimation, float delay,
                      std::function<void()> onComplete);
    /// The same by name; nothing when the name is not registered.
    void ActivateMenu(const std::string& menuName, bool value, bool useAnimation, float delay,
                      std::function<void()> onComplete);
    void TryOpen(const std::string& menuName, bool useAnimation = true, float delay = 0.0f,
                 std::function<void()> onComplete = {});
    void TryClose(const std::string& menuName, bool useAnimation = true, float delay = 0.0f,
                  std::function<void()> onComplete = {});
    void TryOpen(Menu* menu, bool useAnimation = true, float delay = 0.0f,
                 std::function<void()> onComplete = {});
    void TryClose(Menu* menu, bool useAnimation = true, float delay = 0.0f,
                  std::function<void()> onComplete = {});

    /// Every menu found in Setup, in hierarchy order.
    const std::vector<Menu*>& Menus() const { return _menus; }

    static void Register(engine::TypeRegistry& registry);

private:
    static engine::Routine ActivateMenuWithDelay(engine::Ref<Widget> menu, bool value, bool useAnimation,
                                                 std::function<void()> onComplete, float delay);

    static inline MenuManager* s_instance = nullptr;
    std::vector<Menu*> _menus;
    std::unordered_map<std::string, engine::Ref<Menu>> _menusDictionary;
    UIManager* _uiManager = nullptr;
};

}  // namespace kit
