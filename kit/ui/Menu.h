#pragma once
// A full-screen panel of the UI, registered by name with the menu manager. Shows and hides by fading
// its canvas group over `animationDuration` seconds of real time, so menus animate while the game is
// paused; when shown it moves to the last place among its siblings so that it is drawn over them.
#include <string>

#include "kit/ui/Widget.h"

namespace engine {
class TypeRegistry;
class CanvasGroup;
}  // namespace engine

namespace kit {

class MenuManager;

class Menu : public Widget {
public:
    /// The name the manager registers the menu under.
    std::string menuName = "Menu Name";
    /// Move the layout rectangle to anchored position (0, 0) when the manager sets the menu up.
    bool resetPos = true;
    /// When shown, move to the last place among the siblings (drawn over them).
    bool setAsLastChild = true;
    /// Seconds of the fade in and out.
    float animationDuration = 1.0f;
    /// The faded group; taken from the menu's own object when not set.
    engine::CanvasGroup* canvasGroup = nullptr;

    const std::string& MenuName() const { return menuName; }
    MenuManager* GetMenuManager() const { return _menuManager; }

    void OnCreate() override;

    bool HasCustomAnimation() const override { return true; }
    void SetActive(bool value, bool withAnimation, std::function<void()> doneCallback) override;
    /// Kills the stand-alone tweens of the canvas group (not those inside sequences) and sets alpha 1.
    void ClearAnimation(bool fadeIn) override;
    engine::Routine AnimateIn() override;
    engine::Routine AnimateOut() override;
    /// Called by the manager while it sets up: remembers it and, with resetPos, centres the menu.
    virtual void SetupMenu(MenuManager* menuManager);

    static void Register(engine::TypeRegistry& registry);

protected:
    /// Takes the canvas group from the own object when none is set; warns once when there is none.
    void FindCanvasGroup();

    MenuManager* _menuManager = nullptr;
};

}  // namespace kit
