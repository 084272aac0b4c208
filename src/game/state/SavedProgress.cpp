/*
 * Reads and changes saved progress through Prefs without keeping a copy, so each call works on
 * what the store holds at that moment. The changing methods return the value they stored.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

std::string SavedProgress::kilometreText(float km) { return fmt::format("{:.1f}", km) + " KM"; }

int SavedProgress::addMoney(int amount) {
    // Added in 64 bits so the sum cannot overflow before the clamp: 2147483000 + 1000 is stored as
    // 2147483647.
    const long long sum = static_cast<long long>(Prefs::getInt(keys::ToatlMoney, 0)) + amount;
    // Money is a 32-bit integer in the store: saturate instead of wrapping to a negative sum.
    const int clamped = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
    Prefs::setInt(keys::ToatlMoney, clamped);
    return clamped;
}

int SavedProgress::selectedCar(int carCount) {
    const int stored = Prefs::getInt(keys::CarSelected, 0);
    // An empty list also gives 0, so a caller checks its count before indexing.
    return stored >= 0 && stored < carCount ? stored : 0;
}

float SavedProgress::addExperience(float amount) {
    float e = Prefs::getFloat(keys::Experince, 0);
    if (!std::isfinite(e)) e = 0;
    // Two large finite floats can add up to infinity; the clamp brings that back to the largest
    // float.
    const float sum = std::clamp(e + amount, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Prefs::setFloat(keys::Experince, sum);
    return sum;
}

int SavedProgress::addStar() {
    const int stars = Prefs::getInt(keys::ExperinceStar, 0);
    const int next = stars == std::numeric_limits<int>::max() ? stars : stars + 1;
    Prefs::setInt(keys::ExperinceStar, next);
    return next;
}

} // namespace citydrive
