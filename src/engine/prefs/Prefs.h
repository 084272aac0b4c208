#pragma once
// Process-wide saved progress, as the game code uses it: Prefs::getInt("ToatlMoney", 0),
// Prefs::setInt(...), Prefs::flush(). Every call goes to one PrefsStore, which works in memory
// until the engine opens it on the data dir (Prefs::store().open(dir)).
#include "engine/prefs/PrefsStore.h"

#include <string>
#include <string_view>

namespace citydrive {

class Prefs {
public:
    static PrefsStore& store();

    static int getInt(std::string_view key, int defaultValue = 0) { return store().getInt(key, defaultValue); }
    static float getFloat(std::string_view key, float defaultValue = 0.0f) {
        return store().getFloat(key, defaultValue);
    }
    static std::string getString(std::string_view key, std::string_view defaultValue = {}) {
        return store().getString(key, defaultValue);
    }
    static bool hasKey(std::string_view key) { return store().hasKey(key); }

    static void setInt(std::string_view key, int value) { store().setInt(key, value); }
    static void setFloat(std::string_view key, float value) { store().setFloat(key, value); }
    static void setString(std::string_view key, std::string_view value) { store().setString(key, value); }
    static void deleteKey(std::string_view key) { store().deleteKey(key); }
    static void deleteAll() { store().deleteAll(); }

    // Commits at once (the engine also commits at the end of every frame).
    static void flush() { store().flush(); }
};

} // namespace citydrive
