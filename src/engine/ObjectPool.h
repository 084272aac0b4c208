#pragma once
// Where objects and components live in memory: in slabs, one run of slabs per size, rather
// than each on its own among strings and lists. Components get a run of their own per class
// (make<T>): a frame phase steps the components of a class one after another, and each step
// mostly reads its own fields, so a class kept together is walked over contiguous memory
// instead of every other place of a run it shares with another class of its size.
// Freed places are reused by the next object of the same run; slabs are kept for the run.
// Under the address sanitizer every object has its own allocation, so that use after free
// is still caught.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace citydrive::object_pool {

// Which run of slabs an allocation comes from: 0 is the shared run of its size.
using Kind = std::uint32_t;
Kind newKind();
template <class T> Kind kindOf() {
    static const Kind kind = newKind();
    return kind;
}

void* allocate(std::size_t size, Kind kind = 0);
// `size` is what was allocated (any run: the slab knows its own).
void release(void* p, std::size_t size) noexcept;

// A T in the run of its class. T's operator delete must hand the place back to release()
// (Object's does), as unique_ptr<T> will.
template <class T> std::unique_ptr<T> make() {
    if constexpr (alignof(T) > alignof(std::max_align_t)) {
        return std::make_unique<T>();
    } else {
        void* at = allocate(sizeof(T), kindOf<T>());
        try {
            return std::unique_ptr<T>(::new (at) T());
        } catch (...) {
            release(at, sizeof(T));
            throw;
        }
    }
}

} // namespace citydrive::object_pool
