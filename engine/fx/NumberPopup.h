#pragma once
// A floating text ("+4") that appears at a world position, rises and fades, then goes away.
//
// A NumberPopup on an object in the scene (usually inactive) or in a prefab is the template: Spawn
// makes a copy of its settings, with a WorldText styled like the template's own WorldText when it
// has one, at the position given. Finished copies are kept and reused by their template, so a steady
// stream of pop-ups makes no new objects.
//
// A counter (SpawnCounter) is a pop-up that belongs to an owner, a goal say: while one is showing for
// that owner, new amounts are added to it instead of stacking another text on top. It holds still for
// fadeDelay after each amount and only then rises and fades, so a steady stream reads as one number
// counting up over the owner.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class WorldText;
class TypeRegistry;

class NumberPopup final : public Component {
public:
    /// World units the text rises over its life.
    float riseDistance = 1.0f;
    /// Seconds from appearing to gone.
    float duration = 0.8f;
    /// Seconds before the fade begins; the fade takes the rest of the duration.
    float fadeDelay = 0.3f;
    Ease riseEase = Ease::OutQuad;
    /// Added to the spawn position (for instance towards the camera so the text is drawn in front).
    Vector3 offset{0.0f, 0.0f, -0.1f};
    /// Run on real time (keeps rising while the game is paused).
    bool unscaledTime = false;
    /// Text style used when the template has no WorldText of its own.
    Color color = Color::White();
    float fontSize = 48.0f;

    /// Shows `text` at `position` (world units) and returns the pop-up showing it (nullptr when the
    /// engine has no TweenEngine).
    NumberPopup* Spawn(const Vector3& position, const std::string& text);

    /// Shows "+amount" at `position` for `owner`, or adds `amount` to the counter already showing for
    /// it (which then stays where it began). Returns the counter (nullptr as Spawn).
    NumberPopup* SpawnCounter(const Object& owner, const Vector3& position, float amount);
    /// What a counter has summed so far (0 for a plain pop-up).
    float CounterTotal() const { return _total; }

    /// "+" and the shortest decimal that reads back as `amount`: "+4", "+4.5".
    static std::string PlusText(float amount);

    /// True while this copy is rising and fading.
    bool IsShowing() const { return _showing; }

    static void Register(TypeRegistry& registry);

private:
    /// A copy of this template's settings, from the pool or new; nullptr without a TweenEngine.
    NumberPopup* Take();
    void Show(const Vector3& position, const std::string& text, bool holdFirst);
    void Finish();

    bool _showing = false;
    Ref<NumberPopup> _template;
    std::vector<Ref<NumberPopup>> _pool;      // finished copies of this template, ready for reuse
    std::vector<Ref<NumberPopup>> _counters;  // copies of this template showing as counters
    Ref<Object> _owner;                       // a counter's owner
    Vector3 _origin{};                        // where a counter began
    float _total = 0.0f;
};

}  // namespace engine
