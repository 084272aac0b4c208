#pragma once
// The engine log: every diagnostic line of the game goes here. Lines are kept in memory
// (tests and the headless driver read them) and optionally echoed to a stream.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace citydrive {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    // Every line written since the last clear(), in order, without level prefix.
    static const std::vector<std::string>& lines();
    static bool contains(std::string_view fragment);
    static std::size_t count(std::string_view fragment);
    static void clear();

    // Where lines are echoed as they are written (nullptr: nowhere), from `lowest` up.
    // Warnings and errors are echoed with a "warning: " / "error: " prefix.
    static void setEcho(std::FILE* stream, LogLevel lowest = LogLevel::Info);
    // Called with every line as it is written (one listener; an empty function: none). The
    // demo's narrator reads the game log through it.
    static void setListener(std::function<void(LogLevel, std::string_view)> listener);
    // Keep at most this many lines in memory (oldest dropped); 0 means no limit.
    static void setCapacity(std::size_t maxLines);
};

} // namespace citydrive
