/*
 * Keeps log lines in memory and passes them on to an optional stream and an optional listener.
 * write() stores the line first, then echoes it if its level is high enough, then calls the
 * listener; the other functions read or set the same shared state.
 */
#include "engine/Log.h"

namespace citydrive {
namespace {
struct LogState {
    std::vector<std::string> lines;
    std::FILE* echo = nullptr;
    LogLevel echoFrom = LogLevel::Info;
    std::function<void(LogLevel, std::string_view)> listener;
    std::size_t capacity = 200000;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    // At capacity the oldest half goes at once, so that shifting the rest forward is rare: at
    // 200000 lines, 100000 are dropped. Capacity 0 means no limit.
    if (s.capacity != 0 && s.lines.size() >= s.capacity)
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(s.capacity / 2));
    s.lines.emplace_back(line);
    if (s.echo && static_cast<int>(level) >= static_cast<int>(s.echoFrom)) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        // A string_view need not end in a null character, hence the explicit length.
        std::fprintf(s.echo, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        std::fflush(s.echo);
    }
    // A line the listener itself writes is not handed back to it.
    static bool listening = false;
    if (s.listener && !listening) {
        listening = true;
        s.listener(level, line);
        listening = false;
    }
}

const std::vector<std::string>& Log::lines() { return state().lines; }

bool Log::contains(std::string_view fragment) { return count(fragment) > 0; }

// Counts lines, not occurrences, among those still kept.
std::size_t Log::count(std::string_view fragment) {
    std::size_t n = 0;
    for (const auto& l : state().lines)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::clear() { state().lines.clear(); }
void Log::setEcho(std::FILE* stream, LogLevel lowest) {
    state().echo = stream;
    state().echoFrom = lowest;
}
void Log::setListener(std::function<void(LogLevel, std::string_view)> listener) {
    state().listener = std::move(listener);
}
void Log::setCapacity(std::size_t maxLines) { state().capacity = maxLines; }

} // namespace citydrive
