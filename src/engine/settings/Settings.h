#pragma once
// The settings file, <data dir>/settings.json: one JSON object, one entry a setting, by the
// names the owning modules declare (Setting.h, declare()):
//
//     { "audio.volume": 0.8, "window.fullscreen": false, "input.button.Jump": ["Space"] }
//
// - load() reads it at start. A first start (no file) writes it with every default, so that
//   the player finds every setting there to edit.
// - An entry that is malformed (wrong type, out of range) or unknown is named in one log line
//   and its default used; the entry itself stays in the file as the player wrote it, through
//   every later rewrite, so that nothing the player typed is lost.
// - A file that cannot be read or is not a JSON object is named in one log line; the game runs
//   with the defaults and leaves the file alone (it is never rewritten that run).
// - Settings declared since the file was written are added to it with their defaults.
// - Every write replaces the file atomically (AtomicFile): a crash leaves the old file or
//   the new one, never half of it.
// - A flag (overrideForRun()) or an environment variable (CITYDRIVE_<NAME>, read by load()) holds a
//   value for one run only; it is never written.
// - reset() (called by Engine::resetAll) forgets the file and every value and override.
//
// docs/settings.md lists every declared setting; `citydrive --dump-settings` prints that list
// from the declarations and a test keeps the two the same.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/Setting.h"

namespace citydrive {

class Settings {
public:
    static constexpr std::string_view kFileName = "settings.json";

    struct LoadResult {
        std::filesystem::path path;
        bool created = false;    // there was no file: it was written with the defaults
        bool readable = true;    // false: the file could not be read and is left alone
        int rejectedEntries = 0; // malformed or unknown entries, each logged
    };
    // Reads <dataDir>/settings.json (creating the folder and the file on a first start), then
    // the environment overrides. Never throws.
    static LoadResult load(const std::filesystem::path& dataDir);
    // Writes every setting's saved value (and the entries kept as the player wrote them).
    // Returns false, with one log line, when the file cannot be written; nothing is written
    // while no file was loaded or the loaded one could not be read.
    static bool save();
    // The file in use; empty before load() and after reset().
    static const std::filesystem::path& path();

    // Holds a setting at a value given as text ("1920", "true", "Space,JoystickButton0")
    // for this run. Returns "" or why not (unknown setting, malformed value).
    static std::string overrideForRun(std::string_view name, std::string_view text);

    // Makes a setting part of the game: in the settings file, overridable, in --dump-settings.
    // The owning module's registration function declares its settings (Setting.h); declaring
    // the same setting again changes nothing. A second setting of the same name is a
    // programming error: the game stops at start, naming it.
    static void declare(SettingBase& setting);

    // Every declared setting, by name.
    static std::vector<const SettingBase*> all();
    static const SettingBase* find(std::string_view name);
    // Goes up whenever any value or override changes: readers that keep something built from
    // settings (the input layer's bindings) rebuild it when it moves.
    static std::uint64_t generation();

    // docs/settings.md's table of every setting, from the declarations.
    static std::string documentation();

    static void reset();

private:
    friend class SettingBase;
    template <class T> friend class Setting;
    static void forget(SettingBase* setting);
    static void changed();
    static void applyEnvironment();
    // A setting's set(): writes the file when one is in use.
    static void savedValueChanged(const SettingBase& setting);
};

} // namespace citydrive
