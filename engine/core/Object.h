#pragma once
// Base of everything in a scene that can be destroyed while others still point at it (game objects
// and components). Each object gets an id made of a slot and a generation; the generation of a slot
// moves on when its object is destroyed, so a stale id (and a Ref built from it) reads as gone instead
// of dangling.
//
// An object may name a successor that stands in for it once it is gone (a duplicate that removes itself
// in favour of the original): Refs to it then read as the successor while that lives.
#include <cstddef>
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
    /// Once `from` is destroyed, Refs to it read as `to` (while `to` lives). `to` must be of the same
    /// type as `from`, since a Ref hands the successor out as its own type. Each slot keeps one
    /// successor: the last one named for its current object.
    static void SetSuccessor(const Object& from, Object& to);
    /// The live object standing in for the destroyed `id` (following successors of successors), or
    /// nullptr when there is none. `shift`, when given, receives the byte distance from the destroyed
    /// object's address to the successor's.
    static Object* Successor(ObjectId id, std::ptrdiff_t* shift = nullptr);

protected:
    Object();
    virtual ~Object();
    /// Marks the object as gone: every id and Ref to it reads as dead from now on. Idempotent.
    void Invalidate();

private:
    ObjectId _id;
};

/// A non-owning pointer that knows when its target is gone, and follows the target's successor.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : _ptr(target), _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}

    /// The target; once it is destroyed, its successor; nullptr when it was never set or is gone
    /// without a live successor.
    T* Get() const {
        if (!_ptr) return nullptr;
        if (Object::IsAlive(_id)) [[likely]]
            return _ptr;
        std::ptrdiff_t shift = 0;
        if (!Object::Successor(_id, &shift)) return nullptr;
        // The successor has the target's own type, so its T part lies as far from the target's T part
        // as the two objects lie apart. Adding the distance needs no cast, so Get still compiles where
        // T is only declared.
        return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(_ptr) + shift);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Compares the targets the Refs were made with (not their successors).
    bool operator==(const Ref& o) const { return _id == o._id; }
    /// The id of the target the Ref was made with.
    ObjectId Id() const { return _id; }
    void Reset() { *this = Ref(); }

private:
    T* _ptr = nullptr;
    ObjectId _id;
};

}  // namespace engine
