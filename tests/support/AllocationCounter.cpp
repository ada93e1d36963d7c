#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
void CountOne() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BS_COUNT_WITH_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BS_COUNT_WITH_SANITIZER_HOOK 1
#endif
#endif

#if defined(BS_COUNT_WITH_SANITIZER_HOOK)

// The address and thread sanitizers own malloc and operator new (a malloc of our own would run before
// the thread sanitizer has started and bypass its allocator); they call this hook for every block they
// hand out.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, size_t) {
    CountOne();
}
void OnFree(const volatile void*) {}
// The sanitizer takes the pair only with both hooks.
const int g_hookInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#elif defined(__GLIBC__)

// malloc and its family are replaced for the whole program (shared libraries such as Bullet included)
// and forward to the C library's own; operator new reaches them through malloc.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) noexcept {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    CountOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    CountOne();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* memalign(size_t alignment, size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    CountOne();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

#else

// Elsewhere only operator new is counted: every plain form of new and delete is replaced and paired
// with malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    CountOne();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    CountOne();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

#endif
