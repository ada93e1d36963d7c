#pragma once
// A drop-in entrance animation: each time its object is enabled it plays up to four independent tweens
// (a move of a layout rectangle, a rotation, a scale and a canvas-group fade), each switched on or off
// with its own start and end values, duration, delay, ease and authored events. Disabling the object
// kills them where they stand. Runs on the game's scaled time.
#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
        virtual void Clear() = 0;
        /// Tweens the target from `from` (applied at once) to `to`; raises startEvent at once.
        virtual void Perform() = 0;
        /// Tweens the target from `to` (applied at once) back to `from`; startEvent is not raised.
        virtual void PerformReverse() = 0;

    protected:
        engine::GameObject* Owner = nullptr;
        engine::TweenEngine* Tweens() const;
        /// Ease, delay and the completion event of a freshly made tween.
        void Finish(engine::Tween& tween) const;
    };

    /// Anchored position of a layout rectangle, in three dimensions.
    class AnimationObjectMove final : public AnimationObjectComponent {
    public:
        /// The owner's own layout rectangle when not set.
        engine::RectTransform* target = nullptr;
        engine::Vector3 from{0.0f, 0.0f, 0.0f};
        engine::Vector3 to{1.0f, 1.0f, 1.0f};
        void Setup(engine::GameObject& owner) override;
        void Clear() override;
        void Perform() override;
        void PerformReverse() override;

    private:
        void Play(const engine::Vector3& start, const engine::Vector3& end);
    };

    /// World rotation as Euler angles in degrees, each axis the shortest way.
    class AnimationObjectRotate final : public AnimationObjectComponent {
    public:
        /// The owner itself when not set.
        engine::GameObject* target = nullptr;
        engine::Vector3 from{0.0f, 0.0f, 0.0f};
        engine::Vector3 to{1.0f, 1.0f, 1.0f};
        void Setup(engine::GameObject& owner) override;
        void Clear() override;
        void Perform() override;
        void PerformReverse() override;

    private:
        void Play(const engine::Vector3& start, const engine::Vector3& end);
    };

    /// Local scale.
    class AnimationObjectScale final : public AnimationObjectComponent {
    public:
        /// The owner itself when not set.
        engine::GameObject* target = nullptr;
        engine::Vector3 from{0.0f, 0.0f, 0.0f};
        engine::Vector3 to{1.0f, 1.0f, 1.0f};
        void Setup(engine::GameObject& owner) override;
        void Clear() override;
        void Perform() override;
        void PerformReverse() override;

    private:
        void Play(const engine::Vector3& start, const engine::Vector3& end);
    };

    /// Alpha of a canvas group.
    class AnimationObjectFade final : public AnimationObjectComponent {
    public:
        /// The first canvas group on the owner or its active descendants when not set.
        engine::CanvasGroup* canvasGroup = nullptr;
        float from = 0.0f;
        float to = 1.0f;
        void Setup(engine::GameObject& owner) override;
        void Clear() override;
        void Perform() override;
        void PerformReverse() override;

    private:
        void Play(float start, float end);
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
