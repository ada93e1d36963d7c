#pragma once
// A lesson on a piece of the course in the current chunk, shown by an on-screen finger: it drags a
// flexible gate's handle inward (the one away from where the balls cross it, or will, so the shorter
// gate still catches them), taps a bounce corner, or slides a bounce wall under the nearest
// tube's falling balls (to each side when it is already there). It is wanted while a game is on, play is
// allowed, the player holds nothing, and such a piece of the current chunk lies on screen clear of the HUD;
// it is followed when the player, through the player controller, moves a handle or a wall by `minMove` or
// turns a corner.
#include <cstdint>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "kit/ui/Hint.h"

namespace engine {
class Camera;
class Component;
class Image;
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace game {

class BallAutoSpawner;
class FlexibleGate;
class FlexibleGateHandle;
class IClickable;
class IDraggable;
class LevelChunk;
class PlayerController;

enum class CourseLesson : int32_t { DragHandle = 0, TapCorner = 1, SlideWall = 2 };

class CourseHint : public kit::Hint {
public:
    /// What the finger shows.
    CourseLesson lesson = CourseLesson::DragHandle;
    /// The finger (its pivot is the fingertip), moved over the piece.
    engine::RectTransform* finger = nullptr;
    /// A ring that grows where the finger presses (optional).
    engine::RectTransform* ring = nullptr;
    /// The line of text (optional). While the hint shows it is kept across the screen just above the
    /// current chunk's goal, below the course's tubes, gates and pieces, so it hides none of them.
    engine::RectTransform* line = nullptr;
    /// World units from the goal's rim up to the middle of the line: over the heap the goal lets stand,
    /// under the lowest spot a gate is bought into.
    float lineAboveGoal = 0.75f;
    /// World units the finger travels: inward along the gate for a handle (at most 0.45 of the gate's
    /// length), to each side for a wall already under falling balls.
    float travel = 1.2f;
    /// Seconds of one showing of the gesture; it repeats.
    float cycleSeconds = 1.8f;
    /// The least a handle or a wall must move (world units) for a drag to count as done.
    float minMove = 0.15f;

    /// The piece pointed at: a FlexibleGateHandle, a BounceCorner or a BounceWall; nullptr when none.
    engine::Component* Target() const { return _target.Get(); }
    /// Where the gesture starts and ends on the play plane (the same point for a tap).
    const engine::Vector3& GestureFrom() const { return _from; }
    const engine::Vector3& GestureTo() const { return _to; }

    void OnStart() override;
    static void Register(engine::TypeRegistry& registry);

    /// The handle of `gate` a finger pulls in: the one farther from where the balls in play are about to
    /// cross the gate, so that what is left of it stays under them, or before any does, the one farther
    /// from the nearest of `chunk`'s tubes; `current` (a handle of this gate, or nullptr) when that lies
    /// near the middle, else the right one.
    static FlexibleGateHandle* HandleToPull(const FlexibleGate& gate, const FlexibleGateHandle* current,
                                            LevelChunk* chunk);
    /// Where on `wall`'s line (world units) a slide puts it under the balls falling from the nearest
    /// of `chunk`'s tubes; false when the chunk has no tube or the wall is already under one.
    static bool SlideIntoStream(LevelChunk& chunk, const engine::Component& wall, engine::Vector3& to);

protected:
    void UpdateWanted() override;
    void Animate(float seconds) override;

private:
    void Collect(LevelChunk* chunk);
    bool PickTarget(engine::Camera& camera);
    bool TryGate(FlexibleGate& gate, engine::Camera& camera);
    bool TryPiece(engine::Component& piece, engine::Camera& camera);
    bool Reachable(engine::Camera& camera, const engine::Vector3& world) const;
    engine::Vector2 ScreenPoint(const engine::Vector3& world) const;
    static void SetAlpha(engine::Image* image, float baseAlpha, float alpha);
    void PlaceLine();

    void DragStarted(IDraggable& draggable);
    void DragCompleted(IDraggable& draggable);
    void Clicked(IClickable& clickable);
    engine::Component* Piece(IDraggable& draggable) const;

    engine::Ref<LevelChunk> _chunk;
    std::vector<engine::Ref<engine::Component>> _pieces;  // the chunk's gates, corners or walls
    std::vector<engine::Ref<BallAutoSpawner>> _tubes;     // the chunk's tubes, where the balls come from
    engine::Ref<engine::Component> _target;
    engine::Vector3 _from{0.0f}, _to{0.0f};
    bool _intoStream = false;  // a wall's slide goes one way, under the falling balls
    engine::Ref<engine::Camera> _camera;

    engine::Ref<PlayerController> _controller;
    engine::Subscription _clicked, _dragStarted, _dragCompleted;
    engine::Ref<engine::Component> _dragged;  // the piece of this lesson the player holds
    engine::Vector3 _dragStart{0.0f};

    engine::Image* _fingerImage = nullptr;
    engine::Image* _ringImage = nullptr;
    float _fingerAlpha = 1.0f, _ringAlpha = 1.0f;  // as authored
};

/// The names content and messages use for the values.
const engine::EnumTable<CourseLesson>& NameTable(CourseLesson);

}  // namespace game
