#pragma once
// Base of everything in a scene that can be destroyed while others still point at it (game objects
// and components). Each object gets an id made of a slot and a generation; the generation of a slot
// moves on when its object is destroyed, so a stale id (and a Ref built from it) reads as gone instead
// of dangling.
#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never used by a live object
    uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// This object's id; stays the same for its whole life.
    ObjectId Id() const { return _id; }
    /// False once the object has been destroyed (its memory may still exist for a moment).
    bool IsAlive() const { return IsAlive(_id); }
    /// True while an object with this id exists.
    static bool IsAlive(ObjectId id);
    /// Number of live objects (tests and leak checks).
    static uint32_t LiveCount();

protected:
    Object();
    virtual ~Object();
    /// Marks the object as gone: every id and Ref to it reads as dead from now on. Idempotent.
    void Invalidate();

private:
    ObjectId _id;
};

/// A non-owning pointer that knows when its target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : _ptr(target), _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}

    /// The target, or nullptr when it was never set or has been destroyed.
    T* Get() const { return _ptr && Object::IsAlive(_id) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    ObjectId Id() const { return _id; }
    void Reset() { *this = Ref(); }

private:
    T* _ptr = nullptr;
    ObjectId _id;
};

}  // namespace engine
