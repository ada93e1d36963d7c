/*
 * Keeps each object's pose as local values and derives world values on demand by recursing up the
 * parent chain, so moving a parent needs no update of its descendants. World setters convert into
 * the parent's space and end in the local setters, which raise the version counter. Re-parenting
 * and sibling order go through the sibling lists of the parent, or of the scene for an object
 * without one.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized because rotating a vector by a quaternion assumes unit length; repeated products
    // would otherwise drift and scale points.
    _localRotation = glm::normalize(q);
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    Touch();
}

Vector3 Transform::LocalEulerAngles() const {
    return ToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(FromEuler(degrees));
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    // Where an ancestor's scale is 0 on an axis, the inverse yields 0 there, so the requested
    // position may not be reached.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation, hence the inverse on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

Vector3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(FromEuler(degrees));
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::Up() const {
    return Rotation() * Vec3::Up;
}
Vector3 Transform::Right() const {
    return Rotation() * Vec3::Right;
}
Vector3 Transform::Forward() const {
    return Rotation() * Vec3::Forward;
}
void Transform::SetUp(const Vector3& direction) {
    SetRotation(FromToRotation(Vec3::Up, direction));
}
void Transform::SetRight(const Vector3& direction) {
    SetRotation(FromToRotation(Vec3::Right, direction));
}
void Transform::SetForward(const Vector3& direction) {
    SetRotation(LookRotation(direction, Vec3::Up));
}

// Parent matrices multiply on the left, so the object's own scale applies first, then its
// rotation, then its translation. Unlike LossyScale, the product keeps shear.
Matrix4 Transform::LocalToWorld() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(Matrix4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorld() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = _localRotation * (local * _localScale) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the ancestors first, then translation, rotation and scale.
// With position 10, scale 2 and no rotation or parent, world 14 gives (14 - 10) / 2 = 2. An axis
// scaled to 0 returns 0 rather than dividing by it.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = glm::inverse(_localRotation) * (p - _localPosition);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
            safeDiv(unrotated.z, _localScale.z)};
}

Vector3 Transform::TransformDirection(const Vector3& localDir) const {
    return Rotation() * localDir;
}
// Undoes rotation only, so the vector keeps its length whatever the scales are.
Vector3 Transform::InverseTransformDirection(const Vector3& worldDir) const {
    return glm::inverse(Rotation()) * worldDir;
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : Children())
        if (c->gameObject().Name() == name) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A parent inside our own subtree would make a cycle.
    if (parent && parent->IsChildOf(*this)) return;
    // Read before the parent changes, since these walk up through _parent.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    Scene* scene = _owner->scene();

    _owner->engine().DetachFromParentOrScene(_owner);
    if (parent) {
        _parent = parent;
        parent->_children.PushBack(this);
    } else {
        _parent = nullptr;
        // An object that had no scene becomes a root of the active one.
        Scene* target = scene ? scene : &_owner->engine().ActiveScene();
        _owner->_scene = target;
        target->_roots.PushBack(_owner);
    }
    // Without this step the local values stay as they are, so the object takes up the same offset
    // under its new parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // World scale 2 under a parent of scale 4 becomes local 0.5. Written directly; the Touch
        // below counts the change.
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    Touch();
    // The active state depends on the ancestors, so it is worked out again under the new parent; a
    // root has none to switch it off.
    _owner->engine().RefreshActive(_owner, _parent ? _parent->gameObject().ActiveInHierarchy() : true);
}

int Transform::SiblingIndex() const {
    if (_parent) return static_cast<int>(_parent->_children.IndexOf(this));
    Scene* s = _owner->scene();
    return s ? static_cast<int>(s->_roots.IndexOf(_owner)) : 0;
}

void Transform::SetSiblingIndex(int index) {
    // Negative values become 0 before the cast, which would turn them into huge indices; Move
    // clamps the upper end.
    const size_t to = index < 0 ? 0 : static_cast<size_t>(index);
    if (_parent)
        _parent->_children.Move(this, to);
    else if (Scene* s = _owner->scene())
        s->_roots.Move(_owner, to);
    Touch();
}

void Transform::SetAsLastSibling() {
    // Relies on Move clamping an index past the end to the last place.
    SetSiblingIndex(1 << 30);
}

// Sums the counters up the chain, so a change to an ancestor shows here: own 3 under a parent at 5
// gives 8.
uint64_t Transform::Version() const {
    return _parent ? _version + _parent->Version() : _version;
}

}  // namespace engine
