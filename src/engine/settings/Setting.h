#pragma once
// One setting of the game: a player's choice that outlives a run (window size, volume, a key
// binding, a service address). The module that owns it defines it once, as an object at
// namespace scope, giving its name, default, check and one line for docs/settings.md:
//
//     Setting<float> masterVolume{"audio.volume", 1.0f, "Loudness of every sound, 0 silent to 1 full",
//                                 between(0.0f, 1.0f)};
//
// and declares it to Settings (Settings.h) from its registration function, which its layer's
// registration entry point calls, as it registers the component types:
//
//     void MasterVolume::declareSettings() { Settings::declare(masterVolume); }
//
// Settings then reads it from settings.json, writes it back, and lets a flag or an environment
// variable override it for one run. get() is the value in effect: the run's override, else the
// saved value, else the default (a setting not declared yet reads as its default).
//
// Types: bool, int, float, std::string and KeyList (key names, e.g. ["LeftArrow", "A"]).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/KeyCode.h"

namespace citydrive {

using KeyList = std::vector<KeyCode>;

// What a value must be beyond its type: `allowed` says it in words for messages and the
// docs ("64 to 8192"); `ok` tells. An empty check takes every value of the type.
template <class T> struct SettingCheck {
    std::string allowed;
    std::function<bool(const T&)> ok;
};

SettingCheck<int> between(int lowest, int highest);
SettingCheck<float> between(float lowest, float highest);
SettingCheck<std::string> oneOf(std::vector<std::string> choices);
// Empty, or an http:// or https:// address of printable characters without spaces.
SettingCheck<std::string> webAddressOrEmpty();
// A name of plain letters and digits (an input axis or button), or empty.
SettingCheck<std::string> plainNameOrEmpty();

class SettingBase {
public:
    SettingBase(std::string name, std::string description);
    virtual ~SettingBase();
    SettingBase(const SettingBase&) = delete;
    SettingBase& operator=(const SettingBase&) = delete;

    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    // The environment variable that overrides it for a run: CITYDRIVE_ and the name in capitals
    // with '.' as '_' ("window.width" -> CITYDRIVE_WINDOW_WIDTH).
    std::string environmentName() const;

    virtual std::string_view typeName() const = 0; // "on/off", "whole number", "number", "text", "keys"
    virtual std::string allowed() const = 0;
    virtual nlohmann::json defaultJson() const = 0;
    // The saved value (what the file holds), not the run's override.
    virtual nlohmann::json savedJson() const = 0;
    virtual nlohmann::json effectiveJson() const = 0;
    virtual bool isOverridden() const = 0;

protected:
    friend class Settings;
    // Takes a value read from the file: "" when it is taken, else why not (the value stays).
    virtual std::string takeSaved(const nlohmann::json& value) = 0;
    // Holds a value given as text for this run only; "" or why not.
    virtual std::string takeOverride(std::string_view text) = 0;
    virtual void clearOverride() = 0;
    virtual void restoreDefault() = 0;

private:
    std::string name_;
    std::string description_;
};

template <class T> class Setting final : public SettingBase {
public:
    Setting(std::string name, T defaultValue, std::string description, SettingCheck<T> check = {});

    const T& get() const { return override_ ? *override_ : saved_; }
    const T& defaultValue() const { return default_; }
    // Stores a new value when it passes the check, and writes the settings file; returns ""
    // or why not. A run's override of this setting ends: the player's new choice is what counts.
    std::string set(T value);

    std::string_view typeName() const override;
    std::string allowed() const override { return check_.allowed; }
    nlohmann::json defaultJson() const override;
    nlohmann::json savedJson() const override;
    nlohmann::json effectiveJson() const override;
    bool isOverridden() const override { return override_.has_value(); }

protected:
    std::string takeSaved(const nlohmann::json& value) override;
    std::string takeOverride(std::string_view text) override;
    void clearOverride() override { override_.reset(); }
    void restoreDefault() override;

private:
    std::string accept(const T& value) const;

    T default_;
    SettingCheck<T> check_;
    T saved_;
    std::optional<T> override_;
};

extern template class Setting<bool>;
extern template class Setting<int>;
extern template class Setting<float>;
extern template class Setting<std::string>;
extern template class Setting<KeyList>;

} // namespace citydrive
