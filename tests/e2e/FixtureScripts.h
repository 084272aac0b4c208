#pragma once
// What the end-to-end tests share: a fixture script played by the game binary on a fresh data
// folder, and the labels the script's dump printed.
#include <optional>
#include <sstream>
#include <string>

#include "support/Process.h"

namespace citydrive::test {

// Plays tests/fixtures/scripts/NAME headless, with a fixed seed, on the data folder.
inline RunResult playScript(const TempDir& data, const std::string& name) {
    return runGame({"--headless", "--seed", "5", "--data-dir", data.path().string(), "--script",
                    std::string(CITYDRIVE_TEST_FIXTURES) + "/scripts/" + name});
}

// The text a label shows in the script's dump: the line `PATH "TEXT"`; nullopt when absent.
inline std::optional<std::string> dumped(const std::string& out, const std::string& path) {
    std::istringstream lines(out);
    const std::string head = path + " \"";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(head, 0) == 0 && line.size() > head.size() && line.back() == '"')
            return line.substr(head.size(), line.size() - head.size() - 1);
    return std::nullopt;
}

} // namespace citydrive::test
