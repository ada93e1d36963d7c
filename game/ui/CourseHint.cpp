#include "game/ui/CourseHint.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallAutoSpawner.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "game/core/IClickable.h"
#include "game/core/IDraggable.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelManager.h"
#include "game/cornersystem/BounceCorner.h"
#include "game/creatives/BounceWall.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/gatesystem/GatesManager.h"
#include "game/player/PlayerController.h"
#include "kit/modules/gameloop/GameManager.h"

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;

// Screen pixels kept clear at the edges: a finger there would be cut off.
constexpr float kScreenMargin = 24.0f;
// The ring grows to this many times its authored size.
constexpr float kRingGrowth = 1.8f;
// Half the width of the column a tube's balls fall through, as far as a wall's middle goes: a wall
// whose middle lies in it is already in their way.
constexpr float kStreamHalfWidth = 0.3f;
// A ball this little above a gate's line (world units) and between its handles is about to cross it;
// the ones the gate makes leave below it and say nothing of where the stream arrives. The handle away
// from the crossings is pulled once their mean lies this far (of the gate's length) off the middle.
constexpr float kCrossingBand = 0.8f;
constexpr float kOffMiddle = 0.15f;

Vector3 Mouth(const BallAutoSpawner& tube) {
    return tube.spawnPoint ? tube.spawnPoint->transform().Position() : tube.transform().Position();
}

// Where along x the wall at `at` sits under the balls of the nearest tube of `tubes`; false when there
// is no tube or the wall is already under one.
template <typename Tubes, typename Get>
bool IntoStream(const Tubes& tubes, Get get, const Vector3& at, Vector3& to) {
    bool found = false;
    float nearest = 0.0f;
    for (const auto& entry : tubes) {
        const BallAutoSpawner* tube = get(entry);
        if (!tube || !tube->gameObject().ActiveInHierarchy()) continue;
        const float x = Mouth(*tube).x;
        if (!found || std::abs(x - at.x) < std::abs(nearest - at.x)) nearest = x;
        found = true;
    }
    if (!found || std::abs(nearest - at.x) <= kStreamHalfWidth) return false;
    to = Vector3(nearest, at.y, at.z);
    return true;
}

// The handle of `gate` to pull in: the one farther from where the balls in play are about to cross it
// (the ones the gate makes leave below it and say nothing of where the stream arrives); before any
// reaches it, the one farther from the nearest of `tubes`, where the stream will come from; `current`
// while either lies near the middle, else the right one.
template <typename Tubes, typename Get>
FlexibleGateHandle* PullAway(const FlexibleGate& gate, const FlexibleGateHandle* current, const Tubes& tubes,
                             Get get) {
    FlexibleGateHandle* right = gate.rightHandle;
    FlexibleGateHandle* left = gate.leftHandle;
    if (!right || !left) return right ? right : left;
    FlexibleGateHandle* kept = current == left ? left : right;
    const Vector3 r = right->transform().Position(), l = left->transform().Position();
    const Vector2 span{r.x - l.x, r.y - l.y};
    const float length = glm::length(span);
    if (length < 1e-3f) return kept;
    const Vector2 axis = span / length;
    Vector2 up{-axis.y, axis.x};
    if (up.y < 0.0f) up = -up;
    const Vector2 middle{(r.x + l.x) * 0.5f, (r.y + l.y) * 0.5f};
    float sum = 0.0f;
    int crossed = 0;
    if (const BallManager* balls = BallManager::Instance())
        for (const Ball* ball : balls->AllBalls()) {
            if (!ball) continue;
            const Vector3 p = ball->transform().Position();
            const Vector2 d{p.x - middle.x, p.y - middle.y};
            const float along = glm::dot(d, axis);
            const float above = glm::dot(d, up);
            if (above < 0.0f || above > kCrossingBand || std::abs(along) > length * 0.5f) continue;
            sum += along;
            ++crossed;
        }
    float from = 0.0f;
    if (crossed > 0) {
        from = sum / static_cast<float>(crossed);
    } else {
        bool found = false;
        for (const auto& entry : tubes) {
            const BallAutoSpawner* tube = get(entry);
            if (!tube || !tube->gameObject().ActiveInHierarchy()) continue;
            const Vector3 mouth = Mouth(*tube);
            const float along = glm::dot(Vector2{mouth.x - middle.x, mouth.y - middle.y}, axis);
            if (!found || std::abs(along) < std::abs(from)) from = along;
            found = true;
        }
    }
    if (std::abs(from) < length * kOffMiddle) return kept;
    return from > 0.0f ? left : right;
}

float SmoothStep(float t) {
    t = engine::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// 0 before `a`, 1 after `b`, linear between.
float Ramp(float u, float a, float b) {
    return engine::Clamp01((u - a) / (b - a));
}

}  // namespace

const engine::EnumTable<CourseLesson>& NameTable(CourseLesson) {
    using E = CourseLesson;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::DragHandle, "DragHandle"}, {E::TapCorner, "TapCorner"}, {E::SlideWall, "SlideWall"}};
    static constexpr engine::EnumTable<E> table("CourseLesson", names);
    return table;
}

void CourseHint::OnStart() {
    kit::Hint::OnStart();
    if (finger && (_fingerImage = finger->GetComponent<engine::Image>()))
        _fingerAlpha = _fingerImage->color.a;
    if (ring && (_ringImage = ring->GetComponent<engine::Image>())) _ringAlpha = _ringImage->color.a;
    if (PlayerController* controller = engine().FindObjectOfType<PlayerController>()) {
        _controller = controller;
        _clicked = controller->OnClicked.Subscribe(this, &CourseHint::Clicked);
        _dragStarted = controller->OnDragStarted.Subscribe(this, &CourseHint::DragStarted);
        _dragCompleted = controller->OnDragCompleted.Subscribe(this, &CourseHint::DragCompleted);
    }
}

// ---- When ----------------------------------------------------------------------------------------

void CourseHint::UpdateWanted() {
    kit::GameManager* game = kit::GameManager::Instance();
    LevelManager* levels = LevelManager::Instance();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    LevelChunk* chunk = level ? level->CurrentChunk() : nullptr;
    if (chunk != _chunk.Get()) Collect(chunk);

    const PlayerController* controller = _controller.Get();
    // Not over a paused game, a camera on its way to the next chunk, or a piece the player is moving.
    const bool playing = game && game->IsGameOn().Value() &&
                         game->CurrentGameState().Value() == kit::GameState::InGame &&
                         engine().time().TimeScale() > 0.0f && levels && levels->CanPlay() &&
                         !(controller && controller->CurrentDraggable());
    if (!_camera.Get()) _camera = engine::Camera::Main(engine());
    engine::Camera* camera = _camera.Get();
    SetWanted(playing && chunk && camera && PickTarget(*camera));
}

void CourseHint::Collect(LevelChunk* chunk) {
    _chunk = chunk;
    _pieces.clear();
    _tubes.clear();
    _target.Reset();
    if (!chunk) return;
    // Once per chunk: the pieces stay where the level put them for as long as the chunk is current.
    auto add = [this](auto&& found) {
        for (engine::Component* c : found) _pieces.emplace_back(c);
    };
    for (BallAutoSpawner* tube : chunk->gameObject().GetComponentsInChildren<BallAutoSpawner>())
        _tubes.emplace_back(tube);
    switch (lesson) {
        case CourseLesson::DragHandle:
            add(chunk->gameObject().GetComponentsInChildren<FlexibleGate>());
            break;
        case CourseLesson::TapCorner:
            add(chunk->gameObject().GetComponentsInChildren<BounceCorner>());
            break;
        case CourseLesson::SlideWall:
            add(chunk->gameObject().GetComponentsInChildren<BounceWall>());
            break;
    }
}

FlexibleGateHandle* CourseHint::HandleToPull(const FlexibleGate& gate, const FlexibleGateHandle* current,
                                             LevelChunk* chunk) {
    std::vector<BallAutoSpawner*> tubes;
    if (chunk) tubes = chunk->gameObject().GetComponentsInChildren<BallAutoSpawner>();
    return PullAway(gate, current, tubes, [](const BallAutoSpawner* tube) { return tube; });
}

bool CourseHint::SlideIntoStream(LevelChunk& chunk, const engine::Component& wall, Vector3& to) {
    return IntoStream(
        chunk.gameObject().GetComponentsInChildren<BallAutoSpawner>(),
        [](const BallAutoSpawner* tube) { return tube; }, wall.transform().Position(), to);
}

bool CourseHint::PickTarget(engine::Camera& camera) {
    // The piece shown last stays while it can, so the finger does not hop between pieces.
    if (engine::Component* current = _target.Get()) {
        auto* handle =
            lesson == CourseLesson::DragHandle ? static_cast<FlexibleGateHandle*>(current) : nullptr;
        if (handle ? (handle->flexibleGate && TryGate(*handle->flexibleGate, camera))
                   : TryPiece(*current, camera))
            return true;
    }
    _target.Reset();
    for (const engine::Ref<engine::Component>& ref : _pieces) {
        engine::Component* piece = ref.Get();
        if (!piece || !piece->gameObject().ActiveInHierarchy()) continue;
        if (lesson == CourseLesson::DragHandle ? TryGate(*static_cast<FlexibleGate*>(piece), camera)
                                               : TryPiece(*piece, camera))
            return true;
    }
    // A chunk's own gates first; then the gates the player bought into it.
    if (lesson == CourseLesson::DragHandle)
        if (GatesManager* gates = GatesManager::Instance())
            for (FlexibleGate* gate : gates->AllGates())
                if (gate && gate->gameObject().ActiveInHierarchy() && TryGate(*gate, camera)) return true;
    return false;
}

bool CourseHint::TryGate(FlexibleGate& gate, engine::Camera& camera) {
    if (!gate.IsInitialized() || !gate.rightHandle || !gate.leftHandle) return false;
    // The handle away from the balls unless only the other one can be reached; the finger pulls it
    // toward the other.
    FlexibleGateHandle* first = PullAway(gate, dynamic_cast<FlexibleGateHandle*>(_target.Get()), _tubes,
                                         [](const engine::Ref<BallAutoSpawner>& tube) { return tube.Get(); });
    for (FlexibleGateHandle* handle :
         {first, first == gate.rightHandle ? gate.leftHandle : gate.rightHandle}) {
        FlexibleGateHandle* other = handle == gate.rightHandle ? gate.leftHandle : gate.rightHandle;
        const Vector3 from = handle->transform().Position();
        const Vector3 toOther = other->transform().Position() - from;
        const float length = glm::length(toOther);
        if (length < 1e-3f) continue;
        const Vector3 to = from + toOther * (std::min(travel, length * 0.45f) / length);
        if (!Reachable(camera, from) || !Reachable(camera, to)) continue;
        _target = handle;
        _from = from;
        _to = to;
        return true;
    }
    return false;
}

bool CourseHint::TryPiece(engine::Component& piece, engine::Camera& camera) {
    const Vector3 at = piece.transform().Position();
    if (lesson == CourseLesson::TapCorner) {
        if (!static_cast<BounceCorner&>(piece).control || !Reachable(camera, at)) return false;
        _from = _to = at;
    } else {
        // A wall out of the balls' way does nothing yet: the finger slides it under them. One already
        // there is shown steering to each side.
        Vector3 into;
        const bool intoStream = IntoStream(
            _tubes, [](const engine::Ref<BallAutoSpawner>& tube) { return tube.Get(); }, at, into);
        const Vector3 side{travel, 0.0f, 0.0f};
        if (!Reachable(camera, at) || (intoStream && !Reachable(camera, into)) ||
            (!intoStream && (!Reachable(camera, at - side) || !Reachable(camera, at + side))))
            return false;
        _intoStream = intoStream;
        _from = at;
        _to = intoStream ? into : at + side;
    }
    _target = &piece;
    return true;
}

bool CourseHint::Reachable(engine::Camera& camera, const Vector3& world) const {
    const Vector3 p = camera.WorldToScreenPoint(world);
    const auto* input = engine().GetSystem<engine::TouchInput>();
    const Vector2 size = input ? input->ScreenSize() : camera.PixelSize();
    if (p.z <= 0.0f || p.x < kScreenMargin || p.y < kScreenMargin || p.x > size.x - kScreenMargin ||
        p.y > size.y - kScreenMargin)
        return false;
    // Under the HUD the player could not touch it either.
    return !input || !input->IsOverUI({p.x, p.y});
}

// ---- Followed ------------------------------------------------------------------------------------

engine::Component* CourseHint::Piece(IDraggable& draggable) const {
    if (lesson == CourseLesson::DragHandle) return dynamic_cast<FlexibleGateHandle*>(&draggable);
    if (lesson == CourseLesson::SlideWall) return dynamic_cast<BounceWall*>(&draggable);
    return nullptr;
}

void CourseHint::DragStarted(IDraggable& draggable) {
    engine::Component* piece = Piece(draggable);
    _dragged = piece;
    if (piece) _dragStart = piece->transform().Position();
}

void CourseHint::DragCompleted(IDraggable& draggable) {
    engine::Component* piece = Piece(draggable);
    // A touch that moved nothing (a handle held against its limit, a tap on a wall) teaches nothing.
    if (piece && piece == _dragged.Get() &&
        glm::length(piece->transform().Position() - _dragStart) >= minMove)
        Follow();
    _dragged.Reset();
}

void CourseHint::Clicked(IClickable& clickable) {
    if (lesson == CourseLesson::TapCorner && dynamic_cast<BounceCorner*>(&clickable)) Follow();
}

// ---- Drawn ---------------------------------------------------------------------------------------

Vector2 CourseHint::ScreenPoint(const Vector3& world) const {
    engine::Camera* camera = _camera.Get();
    if (!camera) return {0.0f, 0.0f};
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

void CourseHint::SetAlpha(engine::Image* image, float baseAlpha, float alpha) {
    if (image) image->color.a = baseAlpha * engine::Clamp01(alpha);
}

void CourseHint::PlaceLine() {
    LevelChunk* chunk = _chunk.Get();
    Goal* goal = chunk ? chunk->ChunkGoal() : nullptr;
    if (!line || !goal) return;
    // The tubes stand at the top of a chunk and the gates under them, so the band over the goal is
    // where the course leaves room on every level; the line keeps its authored place across.
    const Vector3 g = goal->transform().Position();
    Vector2 at = line->ScreenPosition();
    at.y = ScreenPoint({g.x, goal->RimHeight() + lineAboveGoal, g.z}).y;
    line->SetScreenPosition(at);
}

void CourseHint::Animate(float seconds) {
    PlaceLine();
    if (!finger) return;
    const float cycle = std::max(cycleSeconds, 0.1f);
    const float u = std::fmod(seconds, cycle) / cycle;
    const Vector2 from = ScreenPoint(_from), to = ScreenPoint(_to);
    Vector2 at = from;
    float alpha = 1.0f, press = 0.0f, ringT = -1.0f;
    switch (lesson) {
        case CourseLesson::SlideWall:
            if (!_intoStream) {
                // Presses on the wall and slides it to one side, to the other and back.
                alpha = Ramp(u, 0.0f, 0.1f) * (1.0f - Ramp(u, 0.9f, 1.0f));
                press = Ramp(u, 0.1f, 0.15f) * (1.0f - Ramp(u, 0.85f, 0.9f));
                const float s = std::sin(Ramp(u, 0.15f, 0.85f) * 6.2831853f);
                at = from + (to - from) * s;
                ringT = Ramp(u, 0.1f, 0.4f);
                break;
            }
            [[fallthrough]];  // under the balls: one slide, as a handle's pull
        case CourseLesson::DragHandle:
            // Lands on the piece, presses, pulls it along, holds, lifts.
            alpha = Ramp(u, 0.0f, 0.12f) * (1.0f - Ramp(u, 0.82f, 1.0f));
            press = Ramp(u, 0.12f, 0.2f) * (1.0f - Ramp(u, 0.72f, 0.8f));
            at = from + (to - from) * SmoothStep(Ramp(u, 0.22f, 0.68f));
            ringT = Ramp(u, 0.12f, 0.45f);
            break;
        case CourseLesson::TapCorner:
            // Comes down onto the corner, taps once, lifts away.
            alpha = Ramp(u, 0.0f, 0.15f) * (1.0f - Ramp(u, 0.8f, 1.0f));
            press = Ramp(u, 0.2f, 0.28f) * (1.0f - Ramp(u, 0.34f, 0.42f));
            at = from + Vector2(18.0f, -18.0f) * (1.0f - SmoothStep(Ramp(u, 0.0f, 0.2f)));
            ringT = Ramp(u, 0.26f, 0.7f);
            break;
    }
    finger->SetScreenPosition(at);
    finger->transform().SetLocalScale(Vector3(1.0f - 0.12f * press, 1.0f - 0.12f * press, 1.0f));
    SetAlpha(_fingerImage, _fingerAlpha, alpha);
    if (ring) {
        ring->SetScreenPosition(from);
        const float grow = 0.4f + (kRingGrowth - 0.4f) * SmoothStep(ringT);
        ring->transform().SetLocalScale(Vector3(grow, grow, 1.0f));
        SetAlpha(_ringImage, _ringAlpha, ringT <= 0.0f || ringT >= 1.0f ? 0.0f : 1.0f - ringT);
    }
}

void CourseHint::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<CourseHint, kit::Hint>(
         "CourseHint",
         "A finger that shows how to drag a gate's handle, tap a corner or slide a wall of the chunk.")
        .BS_FIELD(lesson, "What the finger shows: DragHandle, TapCorner or SlideWall.")
        .BS_FIELD(finger, "The finger image moved over the piece; its pivot is the fingertip.")
        .BS_FIELD(ring, "Ring that grows where the finger presses (optional).")
        .BS_FIELD(line,
                  "The line of text (optional), kept across the screen just above the current chunk's goal, "
                  "under the course's pieces.")
        .BS_FIELD(lineAboveGoal, "How far above the goal's rim the middle of the line sits.", "units")
        .BS_FIELD(travel,
                  "How far the finger moves: inward along the gate (at most 0.45 of its length), or to each "
                  "side of a wall.",
                  "units")
        .BS_FIELD(cycleSeconds, "Length of one showing of the gesture, which repeats.", "s")
        .BS_FIELD(minMove, "Least a handle or a wall must move for a drag to count as the lesson done.",
                  "units");
}

}  // namespace game
