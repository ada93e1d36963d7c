#include "engine/physics/internal/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// Each block starts with a header of 16 bytes (the alignment malloc gives), so what Bullet sees stays
// as aligned as malloc's blocks. Bullet aligns its own blocks inside them.
constexpr size_t kHeader = 16;
// Sizes are rounded up to powers of two from 32 bytes to 1 MiB. Arrays Bullet empties and refills every
// step (it frees an array's memory when it clears it) then take the same blocks back as well.
constexpr size_t kSmallest = 32;
constexpr size_t kClasses = 16;
constexpr uint32_t kLarge = 0xFFFFFFFFu;

size_t ClassOf(size_t size) {
    size_t cls = 0;
    while ((kSmallest << cls) < size) ++cls;
    return cls;
}

struct Header {
    uint32_t sizeClass;
    uint32_t unused[3];
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
    FreeBlock* next;
};

std::mutex g_mutex;
FreeBlock* g_free[kClasses] = {};

void* Allocate(size_t size) {
    const size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        auto* h = static_cast<Header*>(std::malloc(kHeader + size));
        if (!h) return nullptr;
        h->sizeClass = kLarge;
        return h + 1;
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (FreeBlock* b = g_free[cls]) {
            g_free[cls] = b->next;
            return b;
        }
    }
    auto* h = static_cast<Header*>(std::malloc(kHeader + (kSmallest << cls)));
    if (!h) return nullptr;
    h->sizeClass = static_cast<uint32_t>(cls);
    return h + 1;
}

void Free(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->sizeClass == kLarge) {
        std::free(h);
        return;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[h->sizeClass];
    g_free[h->sizeClass] = b;
}

// Before main: no Bullet block exists yet that the default allocator would have to free.
const bool g_installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
}();

}  // namespace

bool BulletAllocatorInstalled() {
    return g_installed;
}

}  // namespace engine
