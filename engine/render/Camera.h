#pragma once
// A camera: where the scene is seen from (its object's transform, looking along its forward axis, +z)
// and the lens. Screen points are in pixels from the bottom-left corner of a screen of PixelSize().
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class CameraRig;
class TypeRegistry;

class Camera final : public Component {
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// Width over height below which the view keeps its width instead of its height: a screen
    /// narrower than this sees more above and below, not less at the sides. 0 always keeps the height.
    float minAspect = 0.0f;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    bool orthographic = false;
    /// Distances of the near and far planes in world units.
    float nearClipPlane = 0.1f;
    float farClipPlane = 200.0f;
    /// What the frame is cleared to before drawing.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Layers drawn.
    LayerMask cullingMask = LayerMask::All();
    /// Among untagged cameras the lowest depth is the main one.
    int depth = 0;
    /// Take the pose and field of view of the live CameraRig every frame.
    bool followRig = true;
    /// Seconds (real time) of the blend when the live rig changes; 0 cuts.
    float rigBlendSeconds = 0.0f;

    /// Size of the screen in pixels the camera draws to (set by the window or the offscreen target).
    Vector2 PixelSize() const { return _pixelSize; }
    void SetPixelSize(const Vector2& pixels);
    /// Width over height.
    float Aspect() const { return _pixelSize.x / _pixelSize.y; }
    /// The vertical field of view drawn with, in degrees: fieldOfView, widened on screens narrower
    /// than minAspect (and clamped to 1..179).
    float VerticalFieldOfView() const;
    /// Half the view's height drawn with (orthographic): orthographicSize, grown the same way.
    float OrthographicHalfHeight() const;

    /// World to eye space (OpenGL convention: the eye looks down its -z).
    Matrix4 ViewMatrix() const;
    /// Eye to clip space (OpenGL clip space, depth -1..1).
    Matrix4 ProjectionMatrix() const;

    /// A world point to screen pixels; z is the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// A screen point (pixels, z = distance in front of the camera) to the world.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// The ray from the near plane through a screen point; `direction` is unit length.
    void ScreenPointToRay(const Vector2& pixels, Vector3& origin, Vector3& direction) const;
    Ray ScreenPointToRay(const Vector2& pixels) const;
    /// Where the ray through a screen point meets the plane z = `planeZ`; false when it misses.
    bool ScreenPointToPlane(const Vector2& pixels, float planeZ, Vector3& hit) const;

    /// The main camera of this engine (RenderWorld::MainCamera), or nullptr.
    static Camera* Main(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);

private:
    friend class RenderWorld;
    void FollowRig(const CameraRig& rig, float unscaledDt);

    Vector2 _pixelSize{540.0f, 960.0f};
    ObjectId _followedRig;  // the rig followed last frame (an id: rigs may be destroyed)
    float _blendLeft = 0.0f;
    Vector3 _blendFromPosition{0.0f};
    Quaternion _blendFromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _blendFromFov = 60.0f;
    uint64_t _rigVersion = 0;  // the rig's transform version last copied
};

}  // namespace engine
