#pragma once
// The garage: the player looks at the cars, buys locked ones with money and chooses the car to
// drive. The cars are the children of `cars`, one per car in car-index order; the price of car
// i is i x 3000. Tapping an unlocked car (a car button, or the left and right arrows that step
// through the cars) shows it, fills the stat bars to its values over 2 seconds and makes it the
// selection ("CarSelected"); tapping a locked car opens the purchase window with its price and
// picture instead, and changes nothing else. The buy button buys the car last tapped when the
// money is enough; the money and distance labels show the stored values again after a purchase.
// The bought car is not selected by the purchase: tapping it again selects it.
//
// A car that is unlocked already is never charged again, whatever was tapped before the buy
// button. The back key loads the main menu.
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace citydrive {

class GrageManager : public Component {
public:
    CITYDRIVE_COMPONENT(GrageManager);
    Ref<GameObject> cars;
    std::vector<Ref<Image>> highLighter;
    Ref<AudioSource> audioSource;
    AudioClipPtr audioClip, audioClip1, selectCar, notselectCar;
    std::vector<Ref<Image>> carStat;
    Ref<Text> totalKmText, totalMoneyText;
    Ref<GameObject> BuyCarWindow;
    Ref<Text> carCostText;
    std::vector<std::string> carSprite;
    Ref<Image> carImage;
    std::vector<Ref<GameObject>> carlock;
    int whichCar = 0;

    static constexpr int kPricePerIndex = 3000;
    static constexpr float kStatSeconds = 2;
    static int price(int car) { return car * kPricePerIndex; }
    // The four stat bars of car `car` (nullptr for a car with no stats: the bars keep their fill).
    static const float* stats(int car);

    void LevelChange(const std::string& name);
    void CarChange(int car);
    void UnlockCar();
    void PlaySound();
    void PlayAlamSound();
    // Step through the cars (wrapping round), as tapping the next or previous car does.
    void NextCar();
    void PreviousCar();

    static void describe(TypeBuilder<GrageManager>& t);

protected:
    void start() override;
    void update() override;

private:
    int carCount() const;
    bool unlocked(int car) const;
    void play(const AudioClipPtr& clip);
    void showTotals();
    void showLocks();
    void showHighlights(int selected);
    void fillStats(int car);
};

} // namespace citydrive
