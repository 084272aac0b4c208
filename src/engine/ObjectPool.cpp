#include "engine/ObjectPool.h"

#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CITYDRIVE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CITYDRIVE_POOL_OFF 1
#endif
#endif

namespace citydrive::object_pool {

Kind newKind() {
    static std::atomic<Kind> next{1};
    return next.fetch_add(1);
}

#ifndef CITYDRIVE_POOL_OFF
namespace {

constexpr std::size_t kGrain = 16;     // sizes are rounded up to this (and aligned to it)
constexpr std::size_t kLargest = 1024; // bigger objects are allocated one by one
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreePlace {
    FreePlace* next;
};

struct SizeClass {
    FreePlace* free = nullptr;
    std::byte* next = nullptr; // in the newest slab
    std::byte* end = nullptr;
};

// Each slab is aligned to its size and starts with the run it belongs to, so that a place
// is handed back to its own run from its address alone.
struct SlabHeader {
    SizeClass* run;
};
constexpr std::size_t kHeaderBytes = kGrain;
static_assert(sizeof(SlabHeader) <= kHeaderBytes);

struct Pool {
    std::mutex lock; // objects are made on the main thread; this keeps any other thread safe
    std::array<SizeClass, kClasses> shared;
    std::unordered_map<std::uint64_t, std::unique_ptr<SizeClass>> ofKind; // (kind, size class)
};

Pool& pool() {
    // Never destroyed: objects freed during the process's exit still find it.
    static Pool* p = new Pool;
    return *p;
}

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

SizeClass& runOf(Pool& p, std::size_t k, Kind kind) {
    if (kind == 0) return p.shared[k];
    auto& run = p.ofKind[(static_cast<std::uint64_t>(kind) << 8) | k];
    if (!run) run = std::make_unique<SizeClass>();
    return *run;
}

} // namespace
#endif

void* allocate(std::size_t size, Kind kind) {
#ifdef CITYDRIVE_POOL_OFF
    (void)kind;
    return ::operator new(size);
#else
    if (size == 0 || size > kLargest) return ::operator new(size);
    Pool& p = pool();
    const std::size_t k = classOf(size), rounded = (k + 1) * kGrain;
    std::lock_guard<std::mutex> hold(p.lock);
    SizeClass& c = runOf(p, k, kind);
    if (FreePlace* f = c.free) {
        c.free = f->next;
        return f;
    }
    if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < rounded) {
        // Kept for the run (never freed, not cleared).
        auto* slab = static_cast<std::byte*>(::operator new (kSlabBytes, std::align_val_t{kSlabBytes}));
        ::new (slab) SlabHeader{&c};
        c.next = slab + kHeaderBytes;
        c.end = slab + kSlabBytes;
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
    const auto slab = reinterpret_cast<std::uintptr_t>(ptr) & ~static_cast<std::uintptr_t>(kSlabBytes - 1);
    SizeClass& c = *reinterpret_cast<const SlabHeader*>(slab)->run;
    std::lock_guard<std::mutex> hold(pool().lock);
    auto* f = static_cast<FreePlace*>(ptr);
    f->next = c.free;
    c.free = f;
#endif
}

} // namespace citydrive::object_pool
