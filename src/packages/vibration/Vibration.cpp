#include "packages/vibration/Vibration.h"

#include <algorithm>
#include <utility>

#include "engine/Time.h"

namespace citydrive {

namespace {
// A long-running game must not grow the record without bound; the newest requests are kept.
constexpr std::size_t kKeptRequests = 4096;
} // namespace

void Vibration::vibrate(int milliseconds) {
    const int ms = std::max(0, milliseconds);
    std::vector<Request>& kept = requests_.ref();
    if (kept.size() >= kKeptRequests) kept.erase(kept.begin(), kept.begin() + kKeptRequests / 2);
    kept.push_back({Time::time(), ms});
    requestCount_ = requestCount_.get() + 1;
    if (const Output& out = output_.get()) out(ms);
}

const std::vector<Vibration::Request>& Vibration::requests() { return requests_.get(); }

long Vibration::requestCount() { return requestCount_; }

void Vibration::clearRequests() {
    requests_.ref().clear();
    requestCount_ = 0;
}

void Vibration::setOutput(Output output) { output_ = std::move(output); }

} // namespace citydrive
