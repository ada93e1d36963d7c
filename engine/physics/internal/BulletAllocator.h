#pragma once
// Where Bullet's heap blocks come from. A freed block up to 1 MiB goes on a free list of its size (a
// power of two) and is handed out again: bodies leaving and re-entering the world (pooled objects: a
// broadphase proxy and tree nodes each time) and arrays Bullet frees and regrows every step (predictive
// contacts) stop allocating once the lists hold what the busiest moment needed. Larger blocks go to the
// C heap. Installed for the whole program before main runs, so every Bullet block is allocated and
// freed by it.
namespace engine {

/// True once installed; the physics world asks, which also keeps the allocator linked in.
bool BulletAllocatorInstalled();

}  // namespace engine
