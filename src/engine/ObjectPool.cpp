#include "engine/ObjectPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CITYDRIVE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CITYDRIVE_POOL_OFF 1
#endif
#endif

namespace citydrive::object_pool {
#ifndef CITYDRIVE_POOL_OFF
namespace {

constexpr std::size_t kGrain = 16;          // sizes are rounded up to this (and aligned to it)
constexpr std::size_t kLargest = 1024;      // bigger objects are allocated one by one
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreePlace {
    FreePlace* next;
};

struct SizeClass {
    FreePlace* free = nullptr;
    std::byte* next = nullptr; // in the newest slab
    std::byte* end = nullptr;
};

struct Pool {
    std::mutex lock; // objects are made on the main thread; this keeps any other thread safe
    std::array<SizeClass, kLargest / kGrain> classes;
    std::vector<std::unique_ptr<std::byte[]>> slabs;
};

Pool& pool() {
    // Never destroyed: objects freed during the process's exit still find it.
    static Pool* p = new Pool;
    return *p;
}

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

} // namespace
#endif

void* allocate(std::size_t size) {
#ifdef CITYDRIVE_POOL_OFF
    return ::operator new(size);
#else
    if (size == 0 || size > kLargest) return ::operator new(size);
    Pool& p = pool();
    const std::size_t k = classOf(size), rounded = (k + 1) * kGrain;
    std::lock_guard<std::mutex> hold(p.lock);
    SizeClass& c = p.classes[k];
    if (FreePlace* f = c.free) {
        c.free = f->next;
        return f;
    }
    if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < rounded) {
        // new[] of std::byte is aligned for any fundamental type; places stay 16-aligned.
        p.slabs.push_back(std::unique_ptr<std::byte[]>(new std::byte[kSlabBytes])); // not cleared
        c.next = p.slabs.back().get();
        c.end = c.next + kSlabBytes;
    }
    void* out = c.next;
    c.next += rounded;
    return out;
#endif
}

void release(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
#ifdef CITYDRIVE_POOL_OFF
    ::operator delete(ptr);
    (void)size;
#else
    if (size == 0 || size > kLargest) {
        ::operator delete(ptr);
        return;
    }
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    SizeClass& c = p.classes[classOf(size)];
    auto* f = static_cast<FreePlace*>(ptr);
    f->next = c.free;
    c.free = f;
#endif
}

} // namespace citydrive::object_pool
