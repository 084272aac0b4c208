// Fuzz target: the script parser (every line tokenised and checked, the game's own commands
// included). Parsing never runs the game; a malformed script must come back as an error text.
#include "FuzzSupport.h"
#include "driver/script/Script.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace citydrive;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bringUp();
    const std::string text = fuzz::text(data, size);
    const ScriptParse parsed = parseScript(text, "fuzz.txt");
    // Messages that quote a line stay bounded, whatever the line.
    if (parsed.error.size() > 4096) __builtin_trap();
    return 0;
}
