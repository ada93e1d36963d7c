#pragma once
// A lesson the game gives until the player has done what it shows, once. A saved on/off value says
// whether the lesson is still to be given (true on a fresh save), so a lesson followed stays learnt
// across restarts, while one only shown is shown again. The game says when the moment for it has come
// (SetWanted) and when the player did it (Follow); the hint shows its `view` only while it is wanted,
// still to be given and none of the hints it waits for shows, so lessons that would meet on screen
// come one after another in the order content gives them.
//
// Derived hints decide each frame whether they are wanted (UpdateWanted) and animate their view while
// it shows (Animate). The view is switched on and off, so it must not be the hint's own object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace kit {

class SaveValueBool;

class Hint : public engine::Component {
public:
    /// True while the lesson is still to be given; Follow sets it false and saves it. Without one the
    /// lesson is given until it is followed in this run.
    SaveValueBool* toTeach = nullptr;
    /// Switched on while the hint shows and off otherwise.
    engine::GameObject* view = nullptr;
    /// Lessons given first: this one waits while any of them shows.
    std::vector<Hint*> waitFor;

    /// Raised with the new state when the hint starts or stops showing.
    engine::Event<bool> OnShowingChanged;

    /// The lesson has not been followed yet.
    bool IsToTeach() const;
    bool IsWanted() const { return _wanted; }
    /// Wanted, still to be given, and none of the hints it waits for shows.
    bool IsShowing() const { return ShowingWithin(0); }
    /// Seconds of game time the hint has shown for since it last appeared (0 while hidden).
    float ShowingSeconds() const { return _showingSeconds; }

    /// The moment for the lesson has come (true) or passed (false).
    void SetWanted(bool wanted) { _wanted = wanted; }
    /// The player did what the hint shows: it is hidden and never shown again, and the saved value is
    /// written at once. Counts whether or not the hint was showing.
    void Follow();

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& registry);

protected:
    /// Each frame, before the view is brought up to date: call SetWanted.
    virtual void UpdateWanted() {}
    /// Each frame the hint shows, after its view was switched on; `seconds` is ShowingSeconds().
    virtual void Animate(float seconds) { (void)seconds; }

private:
    bool ShowingWithin(int depth) const;
    /// `other` is among the hints this one waits for, directly or through them.
    bool WaitsFor(const Hint& other) const;
    void ShowView(bool show);

    bool _wanted = false;
    bool _followed = false;
    bool _shown = false;  // the state the view was last put in
    float _showingSeconds = 0.0f;
};

}  // namespace kit
