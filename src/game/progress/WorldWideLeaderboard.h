#pragma once
// The main menu's world-wide ranking panel: the top five of the hosted leaderboard (best
// first), the player's own row highlighted when the player is among them, and a line stating
// the player's rank. It shows what the leaderboard client holds when its button is pressed.
// No network (or a leaderboard that could not be read) opens the connection-error window
// instead, and the rows keep what they showed.
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/leaderboard/HostedLeaderboard.h"

namespace citydrive {

class WorldWideLeaderboard : public Component {
public:
    CITYDRIVE_COMPONENT(WorldWideLeaderboard);
    Ref<HostedLeaderboard> dl;
    std::vector<Ref<Text>> gobalName;
    std::vector<Ref<Image>> nameBackground;
    Ref<Text> gobalRankingText;
    Ref<GameObject> gobalWindow, ConnectionErrorPart2Gobal;

    static constexpr int kRows = 5;

    void ShowLeaderBoad();
    void ShowLeaderBoadCalculation();

    static void describe(TypeBuilder<WorldWideLeaderboard>& t);

protected:
    void start() override;
};

} // namespace citydrive
