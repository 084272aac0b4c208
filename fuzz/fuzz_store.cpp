// Fuzz target: opening the saved-progress store on a file of any bytes, and its recovery. The
// input is the database file; or, when it starts with "WAL!", a 4-byte little-endian length,
// that many bytes of database file, and the rest as the -wal file beside it. The store opens (in place, recovered, or
// in memory), takes a write, commits, closes, and opens again. Any crash or sanitizer report is a finding.
#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using namespace citydrive;
namespace fs = std::filesystem;

namespace {
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::bringUp();
    Log::clear();
    const fs::path dir = fuzz::scratch() / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::string bytes = fuzz::text(data, size);
    std::string wal;
    if (bytes.size() >= 8 && bytes.compare(0, 4, "WAL!") == 0) {
        std::size_t n = 0;
        for (int i = 0; i < 4; ++i) n |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[4 + i])) << (8 * i);
        n = std::min(n, bytes.size() - 8);
        wal = bytes.substr(8 + n);
        bytes = bytes.substr(8, n);
    }
    writeBytes(dir / "prefs.sqlite", bytes);
    if (!wal.empty()) writeBytes(dir / "prefs.sqlite-wal", wal);
    {
        PrefsStore store;
        store.open(dir);
        const std::size_t keys = store.size();
        store.setInt("ToatlMoney", store.getInt("ToatlMoney") ^ 1);
        store.setString("PlayerName", store.getString("PlayerName") + "x");
        store.commit();
        store.close();
        // What was read once is read again: nothing recovered is lost by the store itself.
        PrefsStore again;
        again.open(dir);
        if (again.isOpen() && again.size() < keys) __builtin_trap();
    }
    return 0;
}
