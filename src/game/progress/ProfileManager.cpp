/*
 * Gives the player a leaderboard name once and keeps the profile texts in step with the stored
 * prefs. The start step writes the progress text and, if no name was made before, draws one and
 * stores it; the per-frame step copies the stored totals and name into whichever labels are set.
 * The labels read the prefs rather than this component's fields, so storage is what links the two
 * steps.
 */
#include "game/progress/ProfileManager.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/MissionObjects.h"
#include "game/state/SavedKeys.h"

namespace citydrive {

std::vector<std::string> ProfileManager::letters() {
    std::vector<std::string> out;
    for (char c = 'A'; c <= 'Z'; ++c) out.emplace_back(1, c);
    return out;
}

void ProfileManager::describe(TypeBuilder<ProfileManager>& t) {
    using P = ProfileManager;
    t.field("playerName", &P::playerName)
        .field("nameRamdonInt", &P::nameRamdonInt)
        .field("nameRamdons", &P::nameRamdons)
        .field("totalkm", &P::totalkm)
        .field("bestTime", &P::bestTime)
        .field("money", &P::money)
        .field("gamePrograss", &P::gamePrograss)
        .field("nameText", &P::nameText);
}

void ProfileManager::start() {
    if (RichText* p = gamePrograss.get()) p->text = std::to_string(Prefs::getInt(keys::WhichLevel, 0)) + "/10";
    // The key's presence decides, not its value. When it exists, playerName and nameRamdonInt are
    // not refilled here; the name is then read from the prefs.
    if (Prefs::hasKey(keys::PlayerNameSetPart2)) return;
    // The number first, then the letter.
    nameRamdonInt = Random::range(0, kNumberBound);
    const int letter = Random::range(0, static_cast<int>(nameRamdons.size()));
    // Letter and number are joined without padding: "K" with 42 gives "K42".
    playerName = (nameRamdons.empty() ? std::string("A") : nameRamdons[static_cast<std::size_t>(letter)]) +
                 std::to_string(nameRamdonInt);
    Log::warning(playerName);
    Prefs::setString(keys::PlayerName, playerName);
    Prefs::setInt(keys::PlayerNameSetPart2, 1);
}

void ProfileManager::update() {
    if (RichText* k = totalkm.get()) k->text = SavedProgress::kilometreText(Prefs::getFloat(keys::SaveKilomater, 0));
    if (RichText* b = bestTime.get()) b->text = missions::floatText(Prefs::getFloat(keys::BestTime1, 0));
    if (RichText* m = money.get()) m->text = std::to_string(Prefs::getInt(keys::ToatlMoney, 0)) + " $";
    if (Text* n = nameText.get()) n->text = Prefs::getString(keys::PlayerName, "");
}

} // namespace citydrive
