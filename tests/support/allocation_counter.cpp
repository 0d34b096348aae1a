// allocation_counter.cpp -- the counting allocator entry points, or the sanitizer's hook
#include "tests/support/allocation_counter.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC through the __SANITIZE_ADDRESS__ macro tested below. If
// both hold, the second definition is identical to this one, which the preprocessor accepts.
#define KORVEX_COUNT_WITH_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVEX_COUNT_WITH_HOOKS 1
#endif

namespace {

// Both variables have constant initial values, so allocations made while other static objects are
// being constructed already find the flag false and leave the count at zero.
bool g_counting = false;
long long g_allocations = 0;

// Runs inside the allocator itself, so it must not allocate: with counting on, that would call
// back into it without end.
inline void CountOne() {
    if (g_counting) ++g_allocations;
}

} // namespace

#ifdef KORVEX_COUNT_WITH_HOOKS

#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ ships the runtime but not this header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

void CountingMallocHook(const volatile void*, std::size_t) { CountOne(); }
// The installer takes the hooks as a pair; frees leave the count unchanged.
void IgnoringFreeHook(const volatile void*) {}

// A nonzero result means the runtime accepted the pair. The call runs during static
// initialisation, so Installed() has its answer by the time main begins.
const bool g_hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(CountingMallocHook, IgnoringFreeHook) != 0;

} // namespace

#else // a plain build: replace the allocator entry points

extern "C" {
// glibc's own names for its allocator. Forwarding to plain malloc or free from the functions below
// would re-enter the replacements and recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

// The request is counted before it is tried, so one that returns null counts too.
void* malloc(std::size_t size) noexcept {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountOne();
    return __libc_calloc(count, size);
}
// Each call counts once, whether the block moves or is resized in place.
void* realloc(void* pointer, std::size_t size) noexcept {
    CountOne();
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    void* pointer = __libc_memalign(alignment, size);
    // The error comes back as the return value, and *result is written only on success.
    if (pointer == nullptr) return ENOMEM;
    *result = pointer;
    return 0;
}
void free(void* pointer) noexcept { __libc_free(pointer); }
} // extern "C"

namespace {

const bool g_hooksInstalled = true;

// Goes straight to __libc_malloc, since passing through the malloc above would count one new
// twice. A size of 0 becomes 1, so null can only mean failure to the callers.
void* CountedNew(std::size_t size) {
    CountOne();
    return __libc_malloc(size == 0 ? 1 : size);
}

void* CountedAlignedNew(std::size_t size, std::align_val_t alignment) {
    CountOne();
    return __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size);
}

} // namespace

void* operator new(std::size_t size) {
    if (void* p = CountedNew(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedNew(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedNew(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedNew(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = CountedAlignedNew(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = CountedAlignedNew(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAlignedNew(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAlignedNew(size, alignment);
}
// Every form of delete ends in the same call, because glibc frees plain and aligned blocks alike
// and needs neither size nor alignment.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(p);
}

#endif

namespace allocation_counter {

bool Installed() { return g_hooksInstalled; }

void Start() {
    g_allocations = 0;
    g_counting = true;
}

// The count survives until the next Start. In a plain build, one malloc, one realloc and one free
// after Start give 2.
long long Stop() {
    g_counting = false;
    return g_allocations;
}

} // namespace allocation_counter
