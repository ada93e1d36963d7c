#pragma once
// Position, rotation and scale of a game object relative to its parent, and the parent/child tree.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SiblingList.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    // Local values, relative to the parent.
    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);
    /// Local rotation as Euler angles in degrees.
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // World values.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    /// World scale, ignoring any rotation-induced shear (product of the local scales).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    /// World directions of the local axes.
    Vector3 Up() const;
    Vector3 Right() const;
    Vector3 Forward() const;
    /// Turns the object so its up axis points along `direction` in world space: the shortest turn
    /// from the world's up, whatever the rotation was. A zero direction gives no rotation.
    void SetUp(const Vector3& direction);
    /// Turns the object so its right axis points along `direction` (the shortest turn from the
    /// world's right).
    void SetRight(const Vector3& direction);
    /// Turns the object so its forward axis points along `direction`, its up axis as close to the
    /// world's up as that allows.
    void SetForward(const Vector3& direction);

    /// Local-to-world matrix.
    Matrix4 LocalToWorld() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& localDir) const;
    Vector3 InverseTransformDirection(const Vector3& worldDir) const;

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    /// Re-parents the object; with worldPositionStays the world pose is kept. nullptr makes it a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children.Items(); }
    size_t ChildCount() const { return _children.Size(); }
    Transform* GetChild(size_t i) const { return i < ChildCount() ? Children()[i] : nullptr; }
    /// The first direct child with this name, or nullptr.
    Transform* Find(const std::string& name) const;
    /// True if this is `other` or one of its descendants.
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    /// Position among the parent's children (or among the scene's roots).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// Moves on whenever this transform or one of its parents changes; lets systems (physics,
    /// rendering) notice a transform moved from code without a callback.
    uint64_t Version() const;

private:
    friend class GameObject;
    friend class Engine;
    template <class>
    friend class SiblingList;
    void Touch() { ++_version; }

    GameObject* _owner;
    Transform* _parent = nullptr;
    SiblingList<Transform> _children;
    size_t _siblingSlot = 0;  // in the parent's children, kept by SiblingList
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    uint64_t _version = 1;
};

}  // namespace engine
