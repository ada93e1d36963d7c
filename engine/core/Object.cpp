#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

// Slot table shared by all objects. Main thread only, like the rest of the scene.
struct Registry {
    std::vector<uint32_t> generations{0};  // slot 0 reserved
    std::vector<uint32_t> live{0};
    std::vector<uint32_t> freeSlots;
    uint32_t liveCount = 0;
    // By slot: the object standing in for the slot's object of `generation` once that is gone
    // (generation 0: none). One per slot keeps the table as small as the slot table.
    struct Successor {
        uint32_t generation = 0;
        ObjectId id;
        Object* object = nullptr;
        std::ptrdiff_t shift = 0;  // from the stood-in object's address to `object`'s
    };
    std::vector<Successor> successors;
};

Registry& MakeRegistry() {
    static Registry r;
    return r;
}

// Made on first use (objects may be made while statics are being set up); the pointer is constant
// initialised, so the check that runs for every liveness test is one load, not a guarded static.
Registry* g_registry = nullptr;

inline Registry& Reg() {
    if (!g_registry) [[unlikely]]
        g_registry = &MakeRegistry();
    return *g_registry;
}

}  // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.generations.size());
        r.generations.push_back(1);
        r.live.push_back(0);
    }
    r.live[index] = 1;
    ++r.liveCount;
    _id = {index, r.generations[index]};
}

Object::~Object() {
    Invalidate();
}

void Object::Invalidate() {
    Registry& r = Reg();
    if (_id.index == 0 || !r.live[_id.index] || r.generations[_id.index] != _id.generation) return;
    r.live[_id.index] = 0;
    ++r.generations[_id.index];
    r.freeSlots.push_back(_id.index);
    --r.liveCount;
}

bool Object::IsAlive(ObjectId id) {
    Registry& r = Reg();
    return id.index != 0 && id.index < r.generations.size() && r.live[id.index] &&
           r.generations[id.index] == id.generation;
}

uint32_t Object::LiveCount() {
    return Reg().liveCount;
}

void Object::SetSuccessor(const Object& from, Object& to) {
    Registry& r = Reg();
    if (!from.IsAlive() || !to.IsAlive() || &from == &to) return;
    if (r.successors.size() <= from._id.index) r.successors.resize(r.generations.size());
    const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(&to) -
                                                             reinterpret_cast<std::uintptr_t>(&from));
    r.successors[from._id.index] = {from._id.generation, to._id, &to, shift};
}

Object* Object::Successor(ObjectId id, std::ptrdiff_t* shift) {
    Registry& r = Reg();
    std::ptrdiff_t total = 0;
    // A successor may itself have gone with one of its own; a few hops cover any real chain, and a
    // cycle of dead objects ends there too.
    for (int hops = 0; hops < 16; ++hops) {
        if (id.index == 0 || id.index >= r.successors.size()) return nullptr;
        const Registry::Successor& s = r.successors[id.index];
        if (s.generation == 0 || s.generation != id.generation) return nullptr;
        total += s.shift;
        if (IsAlive(s.id)) {
            if (shift) *shift = total;
            return s.object;
        }
        id = s.id;
    }
    return nullptr;
}

}  // namespace engine
