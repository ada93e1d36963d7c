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

}  // namespace engine
