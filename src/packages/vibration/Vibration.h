#pragma once
// The device vibration package: a short buzz of the device at its default strength. Every
// request is recorded with the game time it was made at (a headless run has nothing to buzz,
// and tests read what was asked for), then handed to the output the driver installs, if any.
#include <functional>
#include <vector>

#include "engine/ProcessValue.h"

namespace citydrive {

class Vibration {
public:
    struct Request {
        double time = 0;      // game time of the request
        int milliseconds = 0; // length of the buzz
    };
    using Output = std::function<void(int milliseconds)>;

    // Vibrates for `milliseconds` at the device's default strength; a length below 0 counts as 0.
    static void vibrate(int milliseconds);

    // The newest requests (the oldest are let go of in a long game).
    static const std::vector<Request>& requests();
    // Every request since the process state was last reset, the ones let go of included.
    static long requestCount();
    static void clearRequests();
    // Where the buzz goes on a real device; without one the request is only recorded.
    static void setOutput(Output output);

private:
    static inline ProcessValue<std::vector<Request>> requests_{};
    static inline ProcessValue<long> requestCount_{0};
    static inline ProcessValue<Output> output_{};
};

} // namespace citydrive
