#pragma once
// The daily-rewards package's panel: one tile per day (its text, picture, a claimed mark and a
// highlight for the day that is next), the claim button (clickable only while a reward is
// there), a line saying when the next reward comes, and the reward pop-up (its picture and
// text) shown when a claim is made.
//
// While the panel is enabled it listens to the claim event of the package's instance
// (DailyRewards.h) and shows the claimed reward in the pop-up; a game that adds something to a
// claim (money) derives from it and overrides onClaimPrize().
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/rewards/DailyRewards.h"

namespace citydrive {

class DailyRewardsPanel : public Component {
public:
    CITYDRIVE_COMPONENT(DailyRewardsPanel);
    std::vector<Ref<Text>> dayTexts;
    std::vector<Ref<Image>> dayPictures;
    std::vector<Ref<GameObject>> dayClaimed;
    std::vector<Ref<Image>> dayHighlights;
    Color highlightColor{1.0f, 0.71f, 0.0f, 1.0f};
    Color tileColor{1, 1, 1, 0.08f};
    Ref<Button> claimButton;
    Ref<Text> timerText;
    Ref<GameObject> rewardPopup;
    Ref<Image> rewardImage;
    Ref<Text> rewardText;

    // The claim button's operation: claims through the package's instance.
    void Claim();
    void ClosePopup();

    // "You got 100 Coins!" (amount and unit) for an amount above 0, "You got Mystery Box!" (the
    // unit) otherwise.
    static std::string prizeText(const DailyReward& reward);

    static void describe(TypeBuilder<DailyRewardsPanel>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The claim event, for day claim.day; shows the pop-up.
    virtual void onClaimPrize(RewardClaim& claim);
    void showPopup();
    void showPrize(const DailyReward& reward);

    template <class T> static void describePanel(TypeBuilder<T>& t);

private:
    void refresh(const DailyRewards& rewards);

    Ref<DailyRewards> listeningTo_;
    int listenerId_ = 0;
};

template <class T> void DailyRewardsPanel::describePanel(TypeBuilder<T>& t) {
    using P = DailyRewardsPanel;
    t.field("dayTexts", static_cast<std::vector<Ref<Text>> T::*>(&P::dayTexts))
        .field("dayPictures", static_cast<std::vector<Ref<Image>> T::*>(&P::dayPictures))
        .field("dayClaimed", static_cast<std::vector<Ref<GameObject>> T::*>(&P::dayClaimed))
        .field("dayHighlights", static_cast<std::vector<Ref<Image>> T::*>(&P::dayHighlights))
        .field("highlightColor", static_cast<Color T::*>(&P::highlightColor))
        .field("tileColor", static_cast<Color T::*>(&P::tileColor))
        .field("claimButton", static_cast<Ref<Button> T::*>(&P::claimButton))
        .field("timerText", static_cast<Ref<Text> T::*>(&P::timerText))
        .field("rewardPopup", static_cast<Ref<GameObject> T::*>(&P::rewardPopup))
        .field("rewardImage", static_cast<Ref<Image> T::*>(&P::rewardImage))
        .field("rewardText", static_cast<Ref<Text> T::*>(&P::rewardText))
        .op("Claim", static_cast<void (T::*)()>(&P::Claim))
        .op("ClosePopup", static_cast<void (T::*)()>(&P::ClosePopup));
}

} // namespace citydrive
