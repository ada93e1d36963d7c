#pragma once
// What the bot sees of the screen: where a point of the course shows (through the main camera), and
// whether a finger at a menu button would land on the button itself.
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class ScreenView {
public:
    /// Looks through the engine's main camera from now on (none before the first call).
    void Look(engine::Engine& engine);
    /// The screen pixel where `world` shows; false when it is behind the camera or within a few pixels
    /// of the screen's edge or beyond.
    bool ScreenPoint(const engine::Vector3& world, engine::Vector2& screen) const;
    /// True, with the centre of its rectangle in `at`, when `object` is an active UI object that a tap
    /// there lands on (no menu in its way, none fading in over it).
    bool IsTappable(engine::GameObject& object, engine::Vector2& at) const;
    /// True when a finger at `at` (screen pixels) would touch the UI rather than the course.
    bool IsOverUI(const engine::Vector2& at) const;

private:
    engine::Engine* _engine = nullptr;
    engine::Camera* _camera = nullptr;
};

}  // namespace game
