// Where components live: each class in a run of its own, so that a frame phase stepping one
// class walks contiguous memory even when another class of the same size is made in between;
// a freed place goes back to the run it came from, whatever the size of what is freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/ObjectPool.h"
#include "engine/World.h"

using namespace citydrive;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false; // every object has its own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct Counter : Component {
    int n = 0;
    void update() override { ++n; }
};
// The same size as Counter: without runs per class the two would alternate in memory.
struct Bystander : Component {
    int n = 0;
};
static_assert(sizeof(Counter) == sizeof(Bystander));

TEST(ObjectPoolTest, AClassMadeAmongAnotherOfItsSizeLiesTogether) {
    if (!kPooled) GTEST_SKIP() << "no pool under the address sanitizer";
    Engine::resetAll();
    constexpr int kCount = 2000; // several slabs of each
    std::vector<std::uintptr_t> counters, bystanders;
    for (int i = 0; i < kCount; ++i) {
        GameObject* o = World::createObject("O");
        counters.push_back(reinterpret_cast<std::uintptr_t>(o->addComponent<Counter>()));
        bystanders.push_back(reinterpret_cast<std::uintptr_t>(o->addComponent<Bystander>()));
    }
    const std::uintptr_t stride = counters[1] - counters[0];
    EXPECT_GE(stride, sizeof(Counter));
    EXPECT_LT(stride, sizeof(Counter) + 16);
    int gaps = 0; // where one slab ends and the next begins
    for (int i = 1; i < kCount; ++i)
        if (counters[i] - counters[i - 1] != stride) ++gaps;
    EXPECT_LE(gaps, kCount * static_cast<int>(stride) / (64 * 1024) + 1);
    for (std::uintptr_t b : bystanders)
        for (int i = 1; i < kCount; ++i) {
            if (counters[i] - counters[i - 1] != stride) continue;
            ASSERT_FALSE(b > counters[i - 1] && b < counters[i]) << i;
        }
    Engine::resetAll();
}

TEST(ObjectPoolTest, AFreedPlaceGoesBackToItsOwnRun) {
    if (!kPooled) GTEST_SKIP() << "no pool under the address sanitizer";
    const object_pool::Kind a = object_pool::newKind(), b = object_pool::newKind();
    for (std::size_t size : {8u, 48u, 112u, 1024u}) {
        void* p = object_pool::allocate(size, a);
        object_pool::release(p, size);
        void* q = object_pool::allocate(size, b); // another class of the same size
        void* s = object_pool::allocate(size);    // the shared run
        EXPECT_NE(q, p) << size;
        EXPECT_NE(s, p) << size;
        EXPECT_EQ(object_pool::allocate(size, a), p) << size;
        object_pool::release(p, size);
        object_pool::release(q, size);
        object_pool::release(s, size);
    }
    // Bigger than any run: its own allocation, freed as such.
    void* big = object_pool::allocate(4096, a);
    ASSERT_NE(big, nullptr);
    object_pool::release(big, 4096);
}

} // namespace
