/*
 * Gives one component two roles: a template that hands out copies, and a copy that shows itself
 * and returns. Spawn and SpawnCounter both get a copy from Take, which reuses a pooled one or
 * builds an object with a WorldText, and pass it to Show. Show starts a rise and a fade; the end
 * of the rise calls Finish, which returns the copy to its template's pool. Show uses the
 * TweenEngine unchecked, so Take must have found it first.
 */
#include "engine/fx/NumberPopup.h"

#include <algorithm>
#include <charconv>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"

namespace engine {

NumberPopup* NumberPopup::Spawn(const Vector3& position, const std::string& text) {
    NumberPopup* popup = Take();
    if (popup) popup->Show(position, text, false);
    return popup;
}

NumberPopup* NumberPopup::Take() {
    if (!engine().GetSystem<TweenEngine>()) {
        Log::Warning("NumberPopup '" + gameObject().Name() +
                     "': the engine has no TweenEngine; nothing is shown.");
        return nullptr;
    }
    NumberPopup* popup = nullptr;
    // Pooled references whose pop-up no longer exists are thrown away until a live one turns up or
    // the pool is empty.
    while (!_pool.empty() && !popup) {
        popup = _pool.back().Get();
        _pool.pop_back();
    }
    if (!popup) {
        GameObject* g = engine().CreateObject(gameObject().Name() + " (popup)");
        auto* label = g->AddComponent<WorldText>();
        if (const WorldText* style = GetComponent<WorldText>()) {
            label->fontSize = style->fontSize;
            label->worldUnitsPerPixel = style->worldUnitsPerPixel;
            label->color = style->color;
            label->alignment = style->alignment;
            label->font = style->font;
        } else {
            label->fontSize = fontSize;
            label->color = color;
        }
        popup = g->AddComponent<NumberPopup>();
        popup->_template = this;
    }
    // Settings are copied on every spawn so a template changed at run time shows its new look.
    popup->riseDistance = riseDistance;
    popup->duration = duration;
    popup->fadeDelay = fadeDelay;
    popup->riseEase = riseEase;
    popup->offset = offset;
    popup->unscaledTime = unscaledTime;
    // A pooled copy may have been a counter, and Finish leaves its total in place. Clearing it
    // here makes a plain pop-up report 0.
    popup->_owner.Reset();
    popup->_total = 0.0f;
    return popup;
}

NumberPopup* NumberPopup::SpawnCounter(const Object& owner, const Vector3& position, float amount) {
    for (const Ref<NumberPopup>& ref : _counters) {
        NumberPopup* counter = ref.Get();
        // Only a counter that is still showing can take the amount; otherwise a new one is started
        // for the owner.
        if (!counter || !counter->_showing || counter->_owner.Get() != &owner) continue;
        counter->_total += amount;
        // Show adds the offset itself, so it is given the stored origin and not the current,
        // already raised position. After 4, an amount of 2.5 restarts the text there as "+6.5".
        counter->Show(counter->_origin, PlusText(counter->_total), true);
        return counter;
    }
    NumberPopup* counter = Take();
    if (!counter) return nullptr;
    // The cast only satisfies Ref; the owner is compared by address and never modified.
    counter->_owner = Ref<Object>(const_cast<Object*>(&owner));
    counter->_origin = position;
    counter->_total = amount;
    counter->Show(position, PlusText(amount), true);
    _counters.push_back(counter);
    return counter;
}

std::string NumberPopup::PlusText(float amount) {
    char text[32] = "+";
    // The shortest form of a float is far shorter than the buffer, so the result needs no error
    // check. result.ptr marks the end of the digits.
    auto result = std::to_chars(text + 1, text + sizeof text - 1, amount);
    return std::string(text, result.ptr);
}

void NumberPopup::Show(const Vector3& position, const std::string& text, bool holdFirst) {
    TweenEngine& tweens = *engine().GetSystem<TweenEngine>();
    WorldText* label = GetComponent<WorldText>();
    gameObject().SetActive(true);
    // A counter may still be moving when the next amount comes. Its old rise has to go first, or
    // its completion would call Finish in the middle of the new showing.
    tweens.Kill(transform());
    if (label) {
        tweens.Kill(*label);
        label->text = text;
        Color c = label->color;
        // The previous fade may have left the alpha at or near 0, which would make a reused label
        // invisible.
        c.a = 1.0f;
        label->color = c;
    }
    const Vector3 start = position + offset;
    transform().SetPosition(start);
    _showing = true;
    const float life = duration > 0.0f ? duration : 0.0f;
    // Clamped to 0..life so neither tween gets a negative length. With duration 0.8 and fadeDelay
    // 0.3, a plain pop-up rises for 0.8 s and fades over the last 0.5 s; a counter holds for 0.3
    // s, then does both in 0.5 s.
    const float delay = fadeDelay < life ? (fadeDelay > 0.0f ? fadeDelay : 0.0f) : life;
    // A counter waits out the fade delay before it moves: the next amount may come first.
    const float hold = holdFirst ? delay : 0.0f;
    // Finish hangs on the rise and not on the fade, because a pop-up without a label has no fade.
    tweens.MoveY(transform(), start.y + riseDistance, life - hold)
        .SetDelay(hold)
        .SetEase(riseEase)
        .SetUnscaledTime(unscaledTime)
        .OnComplete([this] { Finish(); });
    if (label) {
        // This tween is built from bare getter and setter functions, so SetTarget is what lets
        // Kill find it by its label.
        tweens
            .To([label] { return label->color.a; }, [label](float a) { label->color.a = a; }, 0.0f,
                life - delay)
            .SetTarget(*label)
            .SetDelay(delay)
            .SetEase(Ease::Linear)
            .SetUnscaledTime(unscaledTime);
    }
}

void NumberPopup::Finish() {
    _showing = false;
    _owner.Reset();
    if (NumberPopup* owner = _template.Get()) {
        const ObjectId self = Id();
        // Removing the counter here makes the owner's next amount start a new one. References to
        // pop-ups that are gone are cleared out in the same pass.
        std::erase_if(owner->_counters,
                      [self](const Ref<NumberPopup>& c) { return !c.Get() || c->Id() == self; });
        gameObject().SetActive(false);
        owner->_pool.push_back(this);
    } else {
        // With the template gone there is no pool to return to, so the copy removes its own
        // object.
        engine().Destroy(&gameObject());
    }
}

void NumberPopup::Register(TypeRegistry& r) {
    r.RegisterComponent<NumberPopup>(
         "NumberPopup",
         "A number or short text that appears in the world, rises and fades out (money earned over a goal).")
        .BS_FIELD(riseDistance, "How far the text rises over its life.", "units")
        .BS_FIELD(duration, "How long it shows, from appearing to gone.", "s")
        .BS_FIELD(fadeDelay, "When the fade begins; the fade takes the rest of the duration.", "s")
        .BS_FIELD(riseEase, "The curve of the rise.")
        .BS_FIELD(offset, "Added to where it appears (towards the camera draws it in front).", "units")
        .BS_FIELD(unscaledTime, "Run on real time, so it keeps rising while the game is paused.")
        .BS_FIELD(color, "Text colour when the template has no text of its own.")
        .BS_FIELD(fontSize, "Line height when the template has no text of its own.", "px");
}

}  // namespace engine
