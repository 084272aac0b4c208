#pragma once
// The profile window: the player's totals (story progress, distance, best checkpoint time,
// money), and the player's name on the world-wide leaderboard, made the first time the
// component starts: a capital letter and a number below 10 000 000 ("K4821337"), stored under
// "PlayerName" with the marker "PlayerNameSetPart2", and never changed afterwards.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace citydrive {

class ProfileManager : public Component {
public:
    CITYDRIVE_COMPONENT(ProfileManager);
    std::string playerName;
    int nameRamdonInt = 0;
    std::vector<std::string> nameRamdons = letters();
    Ref<RichText> totalkm, bestTime, money, gamePrograss;
    // Shows the stored name (empty: not shown).
    Ref<Text> nameText;

    static constexpr int kNumberBound = 10000000; // the number is below it
    // "A" to "Z".
    static std::vector<std::string> letters();

    static void describe(TypeBuilder<ProfileManager>& t);

protected:
    void start() override;
    void update() override;
};

} // namespace citydrive
