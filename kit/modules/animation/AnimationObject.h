#pragma once
// A drop-in entrance animation: each time its object is enabled it plays up to four independent tweens
// (a move of a layout rectangle, a rotation, a scale and a canvas-group fade), each switched on or off
// with its own start and end values, duration, delay, ease and authored events. Disabling the object
// kills them where they stand. Runs on the game's scaled time.
#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Tween;
class TweenEngine;
class TypeRegistry;
}  // namespace engine

namespace kit {

class AnimationObject : public engine::Component {
public:
    /// The authored events of one part of the animation.
    struct AnimationObjectComponentEvents {
        /// Raised when the tween has been set up, before it begins to move (not by PerformReverse).
        engine::AuthoredEvent startEvent;
        /// Raised when the tween reaches its end.
        engine::AuthoredEvent completeEvent;
        /// Raised by Clear, after the tweens were killed.
        engine::AuthoredEvent clearEvent;
    };

    /// One part of the animation: its switch, timing and events. The owner calls these in order.
    class AnimationObjectComponent {
    public:
        virtual ~AnimationObjectComponent() = default;
        /// Whether this part plays.
        bool isEnabled = false;
        /// Seconds of the tween.
        float duration = 0.5f;
        /// Seconds before the tween starts (the start value is applied at once).
        float delay = 0.0f;
        engine::Ease ease = engine::Ease::OutBack;
        AnimationObjectComponentEvents events;

        bool IsEnabled() const { return isEnabled; }
        /// Stores the owner and fills an unset target with the owner's default one.
        virtual void Setup(engine::GameObject& owner) { Owner = &owner; }
        /// Kills every tween on the target without completing it, then raises clearEvent.
        void Clear();
        /// Tweens the target from `from` (applied at once) to `to`; raises startEvent at once.
        void Perform();
        /// Tweens the target from `to` (applied at once) back to `from`; startEvent is not raised.
        void PerformReverse();

    protected:
        /// Starts the part's tween, from `from` to `to` or back when `reverse`; nothing without a target.
        virtual void Play(engine::TweenEngine& tweens, bool reverse) = 0;
        /// Kills the target's tweens where they stand.
        virtual void Kill(engine::TweenEngine& tweens) = 0;

        engine::GameObject* Owner = nullptr;
        engine::TweenEngine* Tweens() const;
        /// Ease, delay and the completion event of a freshly made tween.
        void Finish(engine::Tween& tween) const;
    };

    /// A part's two values, and the one each direction starts and ends at.
    template <class V>
    class AnimationObjectValues : public AnimationObjectComponent {
    public:
        V from = V(0.0f);
        V to = V(1.0f);

    protected:
        const V& Start(bool reverse) const { return reverse ? to : from; }
        const V& End(bool reverse) const { return reverse ? from : to; }
    };

    /// Anchored position of a layout rectangle, in three dimensions.
    class AnimationObjectMove final : public AnimationObjectValues<engine::Vector3> {
    public:
        /// The owner's own layout rectangle when not set.
        engine::Ref<engine::RectTransform> target;
        void Setup(engine::GameObject& owner) override;

    protected:
        void Play(engine::TweenEngine& tweens, bool reverse) override;
        void Kill(engine::TweenEngine& tweens) override;
    };

    /// A part that tweens a game object's transform, the owner itself by default.
    class AnimationObjectTransformPart : public AnimationObjectValues<engine::Vector3> {
    public:
        /// The owner itself when not set.
        engine::Ref<engine::GameObject> target;
        void Setup(engine::GameObject& owner) override;

    protected:
        void Kill(engine::TweenEngine& tweens) override;
    };

    /// World rotation as Euler angles in degrees, each axis the shortest way.
    class AnimationObjectRotate final : public AnimationObjectTransformPart {
    protected:
        void Play(engine::TweenEngine& tweens, bool reverse) override;
    };

    /// Local scale.
    class AnimationObjectScale final : public AnimationObjectTransformPart {
    protected:
        void Play(engine::TweenEngine& tweens, bool reverse) override;
    };

    /// Alpha of a canvas group.
    class AnimationObjectFade final : public AnimationObjectValues<float> {
    public:
        /// The first canvas group on the owner or its active descendants when not set.
        engine::Ref<engine::CanvasGroup> canvasGroup;
        void Setup(engine::GameObject& owner) override;

    protected:
        void Play(engine::TweenEngine& tweens, bool reverse) override;
        void Kill(engine::TweenEngine& tweens) override;
    };

    AnimationObjectMove move;
    AnimationObjectRotate rotate;
    AnimationObjectScale scale;
    AnimationObjectFade fade;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays every enabled part forwards; the tweens run side by side, each after its own delay.
    void Perform();
    /// Plays every enabled part backwards.
    void PerformReverse();
    /// Kills the tweens of every enabled part where they stand.
    void Clear();

    static void Register(engine::TypeRegistry& registry);

private:
    template <class F>
    void ForEachEnabled(F&& fn);
};

}  // namespace kit
