#pragma once
// The tweening facility: an engine system that moves values over time, updated every frame after the
// components' per-frame hooks and the routines. Scaled tweens stand still while the time scale is 0;
// unscaled ones (SetUnscaledTime) do not. Each frame tweens and sequences are applied in the order
// they were made, so a newer one decides the look of a property that an older one also moves.
// A tween made during a frame begins moving in the next one.
//
// Every kind of tween moves one property of its target: a getter and a setter, a property of the
// transform (the shortcuts below), or a TweenProperty that another module defines for its own types
// (the UI's shortcuts in ui/UITweens.h, the materials' in render/MaterialTweens.h).
// A tween whose target object is destroyed ends quietly (OnKill runs, OnComplete does not).
//
// Punch: the value swings along the punch vector `punch` around its start value s. With the progress
// p = elapsed / duration (0..1, no ease) and w = sin(pi * vibrato * p), the value is
//     s + punch * (1 - p) * (w >= 0 ? w : elasticity * w)
// so the amplitude decays linearly to zero, the value makes `vibrato` swings in all, a backward
// swing goes past the start by `elasticity` times the forward one (0: never past the start; 1: as far
// back as forward), and the tween ends exactly at s. Ease and start-value options do not apply.
//
// Shake: random offsets within +-strength on each axis, changing `vibrato` times over the duration
// and decaying linearly to zero; ends exactly at the start value.
//
// Jump: moves to the end with the ease and adds hops of height `power` (world units), `jumps` in all,
// each a parabola, ending exactly at the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

class Object;
struct ObjectId;
class Transform;
struct TweenNode;
class TweenNodePool;
struct TweenProperty;

class TweenEngine final : public EngineSystem {
public:
    TweenEngine();
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // --- Any value through a getter and a setter -------------------------------------------------
    Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween To(std::function<Vector2()> get, std::function<void(const Vector2&)> set, const Vector2& end,
             float duration);
    Tween To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& end,
             float duration);
    Tween To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& end,
             float duration);
    /// Punch of a custom vector value (see the header comment).
    Tween Punch(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& punch,
                float duration, float vibrato = 10.0f, float elasticity = 1.0f);

    /// Tweens `property` of `target` to `end`. Only the components set in `mask` move (x = 1, y = 2,
    /// z = 4, w = 8); the others keep their current value. `target` belongs to `owner`: Kill(owner)
    /// finds the tween, and it ends quietly when `owner` is destroyed. `property` must outlive the tween.
    Tween PropertyTo(const TweenProperty& property, void* target, const Object& owner, const Vector4& end,
                     uint8_t mask, float duration);

    /// An empty sequence to fill with Append, Join and Insert.
    Sequence NewSequence();

    // --- Transform (positions in world units, angles in degrees) ---------------------------------
    Tween Move(Transform& t, const Vector3& to, float duration);
    Tween MoveX(Transform& t, float to, float duration);
    Tween MoveY(Transform& t, float to, float duration);
    Tween MoveZ(Transform& t, float to, float duration);
    Tween LocalMove(Transform& t, const Vector3& to, float duration);
    Tween LocalMoveX(Transform& t, float to, float duration);
    Tween LocalMoveY(Transform& t, float to, float duration);
    Tween LocalScale(Transform& t, const Vector3& to, float duration);
    Tween LocalScale(Transform& t, float to, float duration);
    /// World rotation to Euler angles `to`, each axis the shortest way.
    Tween Rotate(Transform& t, const Vector3& to, float duration);
    /// Local rotation to Euler angles `to`, each axis the shortest way.
    Tween LocalRotate(Transform& t, const Vector3& to, float duration);
    /// Turns the local rotation by Euler angles `by`, adding to whatever else rotates the target.
    Tween BlendableLocalRotateBy(Transform& t, const Vector3& by, float duration);
    Tween PunchPosition(Transform& t, const Vector3& punch, float duration, float vibrato = 10.0f,
                        float elasticity = 1.0f);
    Tween PunchScale(Transform& t, const Vector3& punch, float duration, float vibrato = 10.0f,
                     float elasticity = 1.0f);
    /// Punch of the local Euler angles by `punch` degrees.
    Tween PunchRotation(Transform& t, const Vector3& punch, float duration, float vibrato = 10.0f,
                        float elasticity = 1.0f);
    /// Shake of the local position by up to `strength` per axis.
    Tween ShakePosition(Transform& t, float duration, const Vector3& strength, float vibrato = 10.0f);
    /// World position to `to` in `jumps` hops of height `power` (along world up).
    Tween Jump(Transform& t, const Vector3& to, float power, int jumps, float duration);
    /// World position along `path` (which starts from where the object is when the tween begins).
    Tween Path(Transform& t, TweenPath path, float duration);
    Tween LocalPath(Transform& t, TweenPath path, float duration);

    // --- By target ---------------------------------------------------------------------------------
    /// Kills every tween on `target`; with `complete` each first jumps to its end. Tweens inside
    /// sequences are left alone unless `includeSequenced`. Returns how many were killed.
    int Kill(const Object& target, bool complete = false, bool includeSequenced = false);
    int Kill(const Transform& target, bool complete = false, bool includeSequenced = false);
    /// Pauses or resumes every stand-alone tween on the target. Return how many.
    int Pause(const Object& target);
    int Pause(const Transform& target);
    int Play(const Object& target);
    int Play(const Transform& target);
    /// True while a stand-alone tween on the target is active.
    bool IsTweening(const Object& target) const;
    bool IsTweening(const Transform& target) const;
    /// Kills everything.
    void KillAll(bool complete = false);
    /// Stand-alone tweens and sequences running (tweens inside sequences not counted).
    size_t ActiveCount() const;

    void OnUpdate() override;

private:
    friend class Tween;
    friend class Sequence;

    TweenNode* Resolve(uint32_t slot, uint32_t generation) const;
    uint32_t Acquire();
    Tween Handle(uint32_t slot) const;
    Tween MakeValue(const TweenProperty* property, void* target, const void* key, ObjectId id,
                    const Vector4& end, uint8_t dims, uint8_t mask, float duration);
    Tween MakeTransform(Transform& t, const TweenProperty& property, const Vector4& end, uint8_t mask,
                        float duration);
    template <class Access, class Get, class Set>
    Tween MakeAccess(const TweenProperty& property, Get get, Set set, const Vector4& end, uint8_t dims,
                     float duration);

    void Startup(TweenNode& n);
    void Goto(TweenNode& n, float position);
    void GotoSequence(TweenNode& s, float local);
    void Apply(TweenNode& n, float t, int loop);
    void ApplyRare(TweenNode& n, float t, float p);
    void RewindChildren(TweenNode& seq);
    void KillNode(uint32_t slot, bool complete);
    void Release(uint32_t slot);
    void DropFinished();
    int ForTarget(const void* key, bool includeSequenced, const std::function<void(uint32_t)>& fn);

    Vector4 Read(const TweenNode& n) const;
    void Write(TweenNode& n, const Vector4& v);

    std::unique_ptr<TweenNodePool> _pool;  // the nodes, in blocks that never move
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _roots;                    // stand-alone tweens and sequences, oldest first
    std::vector<uint32_t> _spareFound, _spareStack;  // ForTarget's lists, kept between calls
    bool _rootsChanged = false;  // a root was killed or moved into a sequence since the last drop
    uint32_t _seedCounter = 0;
};

}  // namespace engine
