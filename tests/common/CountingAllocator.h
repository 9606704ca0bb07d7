#pragma once
// Counts every allocation of the test program that includes this, for tests that a steady state
// allocates nothing. Include it in exactly one source file of a program: it replaces the global
// operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

// AddressSanitizer brings its own allocator, so the count is taken without it.
#if defined(__SANITIZE_ADDRESS__)
#define TUKO_COUNT_ALLOCATIONS 0
#else
#define TUKO_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> g_allocations{0};
}

#if TUKO_COUNT_ALLOCATIONS
void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
