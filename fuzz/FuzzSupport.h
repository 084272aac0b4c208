#pragma once
// Shared by the fuzz targets: the game brought up once per process (component types, quiet
// log), and a fresh engine per input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace citydrive::fuzz {

// Registers every component type and silences the log echo; call once (cheap after).
void bringUp();
// An empty world and log before each input.
void freshEngine();
// A scratch folder of this process, made on first use.
const std::filesystem::path& scratch();
std::string text(const std::uint8_t* data, std::size_t size);

} // namespace citydrive::fuzz
