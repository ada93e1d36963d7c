#pragma once
// A floating text ("+4") that appears at a world position, rises and fades, then goes away.
//
// A NumberPopup on an object in the scene (usually inactive) or in a prefab is the template: Spawn
// makes a copy of its settings, with a WorldText styled like the template's own WorldText when it
// has one, at the position given. Finished copies are kept and reused by their template, so a steady
// stream of pop-ups makes no new objects.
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

    /// True while this copy is rising and fading.
    bool IsShowing() const { return _showing; }

    /// Registers the authored fields with the content registry.
    static void Register(TypeRegistry& registry);

private:
    void Show(const Vector3& position, const std::string& text);
    void Finish();

    bool _showing = false;
    Ref<NumberPopup> _template;
    std::vector<Ref<NumberPopup>> _pool;  // finished copies of this template, ready for reuse
};

}  // namespace engine
