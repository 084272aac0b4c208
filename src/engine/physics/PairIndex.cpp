/*
 * Maps pair keys to list positions by open addressing: a key starts at its hashed slot and walks
 * forward, wrapping round, until it meets itself or an empty slot. Key 0 marks an empty slot and
 * so is refused. The walks end only because set() keeps at least half the slots empty, and they
 * find their key only because erase() closes the gap it makes.
 */
#include "engine/physics/PairIndex.h"

#include <utility>

namespace citydrive::physics_detail {

std::size_t PairIndex::hash(std::uint64_t k) {
    // Serials are small and close together: mix every bit into the low ones.
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return static_cast<std::size_t>(k);
}

std::size_t PairIndex::find(std::uint64_t key) const {
    if (slots_.empty() || key == 0) return kMissing;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (slots_[i].key == key) return slots_[i].value;
        if (slots_[i].key == 0) return kMissing;
    }
}

void PairIndex::set(std::uint64_t key, std::size_t value) {
    if (key == 0) return;
    // The size stays a power of two, as the mask needs. With 64 slots the 33rd key gives 66 > 64
    // and doubles the table.
    if (2 * (count_ + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (slots_[i].key == key) {
            slots_[i].value = value;
            return;
        }
        if (slots_[i].key == 0) {
            slots_[i] = Slot{key, value};
            ++count_;
            return;
        }
    }
}

void PairIndex::erase(std::uint64_t key) {
    if (slots_.empty() || key == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = home(key);
    while (slots_[hole].key != key) {
        if (slots_[hole].key == 0) return;
        hole = (hole + 1) & mask;
    }
    // Close the gap: pull back each following entry that may not sit past the hole.
    for (std::size_t j = (hole + 1) & mask; slots_[j].key != 0; j = (j + 1) & mask) {
        const std::size_t h = home(slots_[j].key);
        // An entry stays if its home lies after the hole and up to j, counted round the end. Hole
        // 5, j 7: home 6 stays, home 4 moves. Hole 62, j 1: home 63 stays, home 60 moves.
        const bool staysPut = hole < j ? (h > hole && h <= j) : (h > hole || h <= j);
        if (staysPut) continue;
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole] = Slot{};
    --count_;
}

void PairIndex::clear() {
    slots_.assign(slots_.size(), Slot{});
    count_ = 0;
}

void PairIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    count_ = 0;
    // Homes depend on the table size, so entries are inserted afresh; set() counts them again from
    // 0.
    for (const Slot& s : old)
        if (s.key != 0) set(s.key, s.value);
}

} // namespace citydrive::physics_detail
