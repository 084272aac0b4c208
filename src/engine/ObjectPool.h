#pragma once
// Where objects and components live in memory: in slabs, one run of slabs per size, rather
// than each on its own among strings and lists. The frame phases step components in the order
// they were made, and a component's step mostly reads its own fields and its object's
// transform, so keeping each kind together keeps those walks on few pages and cache lines.
// Freed places are reused by the next object of the same size; slabs are kept for the run.
// Under the address sanitizer every object has its own allocation, so that use after free
// is still caught.
#include <cstddef>

namespace citydrive::object_pool {

void* allocate(std::size_t size);
void release(void* p, std::size_t size) noexcept;

} // namespace citydrive::object_pool
