#pragma once
// Inside the physics module: contact pair keys (two collider serials, never 0) to their place
// in the pair list. Looked up for every touching manifold of every sub-step, so it is one flat
// table with linear probing instead of a node per pair.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace citydrive::physics_detail {

class PairIndex {
public:
    static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

    // The value stored under `key`, or kMissing.
    std::size_t find(std::uint64_t key) const;
    void set(std::uint64_t key, std::size_t value);
    void erase(std::uint64_t key);
    void clear();
    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::uint64_t key = 0; // 0: empty
        std::size_t value = 0;
    };
    static std::size_t hash(std::uint64_t k);
    std::size_t home(std::uint64_t k) const { return hash(k) & (slots_.size() - 1); }
    void grow();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace citydrive::physics_detail
