/*
 * Turns the object's pose and the lens settings into view and projection matrices, and converts
 * between pixels and world points through those same matrices, so picking agrees with the
 * projected view. The pixel size feeds the aspect ratio, which in turn can widen the lens on
 * narrow screens. While enabled, the camera is listed in the RenderWorld. Following a rig
 * overwrites the transform and fieldOfView, which the matrices read afresh on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/CameraRig.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Camera::SetPixelSize(const Vector2& pixels) {
    // Both sides stay at 1 or more because Aspect() and ScreenPointToRay divide by them. The
    // comparison is written so that NaN also becomes 1.
    _pixelSize = Vector2(pixels.x >= 1.0f ? pixels.x : 1.0f, pixels.y >= 1.0f ? pixels.y : 1.0f);
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Only position and rotation go in, so scaling the object does not stretch the view. For an
    // unrotated camera at the origin, a point at z = 5 ends up at eye z = -5.
    Matrix4 world = glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our world is left-handed with the camera looking along +z; OpenGL's eye looks along -z.
    // Mirroring z turns one into the other (and keeps screen-space winding as seen by the viewer).
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    // The projection divides by far minus near, so the planes are kept at least 0.001 apart; a
    // near plane of 0 would also flatten all perspective depth to one value.
    float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
    if (orthographic) {
        float h = OrthographicHalfHeight();
        return glm::ortho(-h * aspect, h * aspect, -h, h, n, f);
    }
    return glm::perspective(glm::radians(VerticalFieldOfView()), aspect, n, f);
}

float Camera::VerticalFieldOfView() const {
    // Clamped before the tangent is taken, which grows without bound as the half angle nears 90
    // degrees.
    float fov = fieldOfView < 1.0f ? 1.0f : (fieldOfView > 179.0f ? 179.0f : fieldOfView);
    const float aspect = Aspect();
    if (minAspect > 0.0f && aspect > 0.0f && aspect < minAspect) {
        // The same half-width at distance 1 as at minAspect: tan(v/2) * aspect = tan(fov/2) * minAspect.
        const float half = std::atan(std::tan(glm::radians(fov) * 0.5f) * minAspect / aspect);
        fov = std::min(glm::degrees(half * 2.0f), 179.0f);
    }
    return fov;
}

float Camera::OrthographicHalfHeight() const {
    const float aspect = Aspect();
    // Size 5 with minAspect 0.6 on an aspect of 0.5 gives 6, and the half-width stays 6 * 0.5 = 5
    // * 0.6 = 3.
    if (minAspect > 0.0f && aspect > 0.0f && aspect < minAspect) return orthographicSize * minAspect / aspect;
    return orthographicSize;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 eye = ViewMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * eye;
    // In perspective w is the depth in front of the camera: near 0 it is replaced to avoid
    // dividing by zero, and behind the camera it is negative. Points behind still yield pixels,
    // mirrored through the centre, so callers must check that the returned z is positive.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    Vector3 ndc = Vector3(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * _pixelSize.x, (ndc.y * 0.5f + 0.5f) * _pixelSize.y, -eye.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector3 origin, dir;
    ScreenPointToRay(Vector2(screen), origin, dir);
    // Walk along the ray until the depth along the forward axis equals screen.z.
    Vector3 fwd = transform().Forward();
    Vector3 camPos = transform().Position();
    float along = glm::dot(dir, fwd);
    // A ray at right angles to the forward axis never gains depth, so no distance along it would
    // fit.
    if (std::fabs(along) < 1e-8f) return origin;
    // The ray starts on the near plane, so the depth already covered is subtracted; dividing by
    // `along` turns depth into length on a slanted ray. Depth 10 from a start at 0.1 with `along`
    // 0.8 gives 12.375.
    float t = (screen.z - glm::dot(origin - camPos, fwd)) / along;
    return origin + dir * t;
}

void Camera::ScreenPointToRay(const Vector2& pixels, Vector3& origin, Vector3& direction) const {
    // Maps 0..size to -1..1: on a 540 pixel wide screen, x = 270 gives 0 and x = 540 gives 1.
    Vector2 ndc(pixels.x / _pixelSize.x * 2.0f - 1.0f, pixels.y / _pixelSize.y * 2.0f - 1.0f);
    Matrix4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depths -1 and 1 are the near and far planes. Joining the two unprojected points gives the
    // ray for perspective and orthographic lenses alike.
    Vector4 a = inv * Vector4(ndc, -1.0f, 1.0f);
    Vector4 b = inv * Vector4(ndc, 1.0f, 1.0f);
    Vector3 pa = Vector3(a) / a.w;
    Vector3 pb = Vector3(b) / b.w;
    origin = pa;
    Vector3 d = pb - pa;
    float len = glm::length(d);
    direction = len > 0.0f ? d / len : Vec3::Forward;
}

Ray Camera::ScreenPointToRay(const Vector2& pixels) const {
    Ray r;
    ScreenPointToRay(pixels, r.origin, r.direction);
    return r;
}

bool Camera::ScreenPointToPlane(const Vector2& pixels, float planeZ, Vector3& hit) const {
    Vector3 o, d;
    ScreenPointToRay(pixels, o, d);
    // A ray running parallel to the plane has no single meeting point; `hit` keeps its old value
    // whenever this method returns false.
    if (std::fabs(d.z) < 1e-8f) return false;
    float t = (planeZ - o.z) / d.z;
    // The plane lies behind the ray's start. As the start is on the near plane, a crossing between
    // the eye and that plane counts as a miss too.
    if (t < 0.0f) return false;
    hit = o + d * t;
    return true;
}

Camera* Camera::Main(Engine& engine) {
    RenderWorld* w = engine.GetSystem<RenderWorld>();
    return w ? w->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    engine().GetOrAddSystem<RenderWorld>().Add(this);
}

void Camera::OnDisable() {
    // Looks the system up without adding it, so disabling a camera never creates a RenderWorld.
    if (RenderWorld* w = engine().GetSystem<RenderWorld>()) w->Remove(this);
}

void Camera::FollowRig(const CameraRig& rig, float unscaledDt) {
    Transform& t = transform();
    const Transform& r = rig.transform();
    if (!(_followedRig == rig.Id())) {
        // A camera whose stored rig id still has index 0 cuts to the rig instead of blending.
        bool blend = _followedRig.index != 0 && rigBlendSeconds > 0.0f;
        _followedRig = rig.Id();
        _blendLeft = blend ? rigBlendSeconds : 0.0f;
        // Starts from the camera's present pose, not the old rig's, so a switch in the middle of a
        // blend does not jump.
        _blendFromPosition = t.Position();
        _blendFromRotation = t.Rotation();
        _blendFromFov = fieldOfView;
        _rigVersion = 0;
        unscaledDt = 0.0f;  // the blend starts from where the camera stands this frame
    }
    // A rig that stands still leaves the camera alone, so effects that move the camera itself (a
    // shake) show; the next move of the rig takes the camera back.
    if (_blendLeft <= 0.0f && r.Version() == _rigVersion && fieldOfView == rig.fieldOfView) return;
    _rigVersion = r.Version();
    Vector3 p = r.Position();
    Quaternion q = r.Rotation();
    float fov = rig.fieldOfView;
    if (_blendLeft > 0.0f) {
        _blendLeft -= unscaledDt;
        // With 2 seconds to blend and 0.5 left, k is 0.75, eased to 0.84. Overshooting the end
        // gives exactly 1, so the last step lands on the rig.
        float k = _blendLeft > 0.0f ? 1.0f - _blendLeft / rigBlendSeconds : 1.0f;
        k = k * k * (3.0f - 2.0f * k);  // ease in and out
        p = Lerp(_blendFromPosition, p, k);
        q = glm::slerp(_blendFromRotation, q, k);
        fov = Lerp(_blendFromFov, fov, k);
    }
    t.SetPositionAndRotation(p, q);
    // The early return needs this field to equal the rig's, so a value set on the camera from
    // elsewhere is overwritten at the next call, and the pose is taken from the rig again with it.
    fieldOfView = fov;
}

// Lists the public settings; pixel size and blend progress are run-time state and stay out.
void Camera::Register(TypeRegistry& r) {
    r.RegisterComponent<Camera>("Camera",
                                "Draws the scene from its object's position and direction; the untagged one "
                                "of lowest depth (or the one tagged MainCamera) is the main camera.")
        .BS_FIELD(fieldOfView, "Vertical field of view of a perspective camera.", "deg")
        .BS_FIELD(
            minAspect,
            "Narrowest screen shape, width over height, that keeps the full view height: a narrower screen "
            "keeps the view's width instead and sees more above and below. 0 always keeps the height.")
        .BS_FIELD(orthographicSize, "Half the view's height of an orthographic camera.", "units")
        .BS_FIELD(orthographic, "Draw without perspective: far things look as big as near ones.")
        .BS_FIELD(nearClipPlane, "Distance of the nearest things drawn.", "units")
        .BS_FIELD(farClipPlane, "Distance of the farthest things drawn.", "units")
        .BS_FIELD(backgroundColor, "What the frame is cleared to before drawing.")
        .BS_FIELD(cullingMask, "The layers it draws.")
        .BS_FIELD(depth, "Draw order among cameras; among untagged cameras the lowest depth is the main one.")
        .BS_FIELD(followRig, "Take the pose and field of view of the live camera rig every frame.")
        .BS_FIELD(rigBlendSeconds,
                  "How long the blend lasts when the live rig changes, in real time; 0 cuts.", "s");
}

}  // namespace engine
