/*
 * Runs the garage screen from the saved preferences, which hold the unlocks, the money and the
 * selected car. Car taps and the arrows pass through CarChange, which remembers the car in
 * whichCar and then either opens the purchase window or shows and selects the car; UnlockCar later
 * buys whatever whichCar holds. showLocks and showTotals redraw from the preferences, so they have
 * to run after a new value is stored.
 */
#include "game/progress/GrageManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"
#include "packages/input/TouchInput.h"
#include "packages/tween/Tween.h"

#include <algorithm>

namespace citydrive {
namespace {
// The stat bars of the five garage cars, in the order of the bars.
constexpr float kStats[5][4] = {
    {0.3f, 0.5f, 0.6f, 0.4f}, {0.8f, 0.7f, 0.9f, 0.9f}, {0.7f, 0.6f, 0.8f, 0.4f},
    {0.6f, 1.0f, 0.5f, 0.8f}, {1.0f, 0.8f, 0.4f, 0.6f},
};
const Color kHighlighted{1, 1, 1, 1};
// White with alpha 0: the highlights of the other cars turn invisible while their objects stay
// active.
const Color kPlain{1, 1, 1, 0};
} // namespace

void GrageManager::describe(TypeBuilder<GrageManager>& t) {
    using G = GrageManager;
    t.field("cars", &G::cars)
        .field("highLighter", &G::highLighter)
        .field("audioSource", &G::audioSource)
        .field("audioClip", &G::audioClip)
        .field("audioClip1", &G::audioClip1)
        .field("selectCar", &G::selectCar)
        .field("notselectCar", &G::notselectCar)
        .field("carStat", &G::carStat)
        .field("totalKmText", &G::totalKmText)
        .field("totalMoneyText", &G::totalMoneyText)
        .field("BuyCarWindow", &G::BuyCarWindow)
        .field("carCostText", &G::carCostText)
        .field("carSprite", &G::carSprite)
        .field("carImage", &G::carImage)
        .field("carlock", &G::carlock)
        .field("whichCar", &G::whichCar)
        .op("LevelChange", &G::LevelChange)
        .op("CarChange", &G::CarChange)
        .op("UnlockCar", &G::UnlockCar)
        .op("PlaySound", &G::PlaySound)
        .op("PlayAlamSound", &G::PlayAlamSound)
        .op("NextCar", &G::NextCar)
        .op("PreviousCar", &G::PreviousCar);
}

// Indices outside 0 to 4 give nullptr rather than read past the table; fillStats relies on that.
const float* GrageManager::stats(int car) { return car >= 0 && car < 5 ? kStats[car] : nullptr; }

int GrageManager::carCount() const { return cars ? static_cast<int>(cars->transform().childCount()) : 0; }

bool GrageManager::unlocked(int car) const { return Prefs::getInt(keys::unlockCarKey(car), 0) == 1; }

void GrageManager::play(const AudioClipPtr& clip) {
    if (AudioSource* a = audioSource.get(); a && clip) a->playOneShot(clip);
}

void GrageManager::start() {
    // Car 0 is unlocked before showLocks reads the keys, so a new player has a car to drive and
    // sees no lock on it.
    Prefs::setInt(keys::unlockCarKey(0), 1);
    showTotals();
    showLocks();
    const int selected = SavedProgress::selectedCar(carCount());
    showHighlights(selected);
    for (int i = 0; i < carCount(); ++i)
        cars->transform().child(static_cast<std::size_t>(i))->gameObject().setActive(i == selected);
    // The arrows step on from the car on show, and its bars fill in as the garage opens.
    whichCar = selected;
    fillStats(selected);
}

void GrageManager::update() {
    if (TouchInput::backKeyDown()) SceneManager::loadScene("MainMenu");
}

void GrageManager::LevelChange(const std::string& name) { SceneManager::loadScene(name); }

void GrageManager::showTotals() {
    if (Text* km = totalKmText.get()) km->text = SavedProgress::kilometreText(Prefs::getFloat(keys::SaveKilomater, 0));
    if (Text* m = totalMoneyText.get()) m->text = std::to_string(Prefs::getInt(keys::ToatlMoney, 0));
}

void GrageManager::showLocks() {
    for (std::size_t i = 0; i < carlock.size(); ++i)
        if (GameObject* lock = carlock[i].get()) lock->setActive(!unlocked(static_cast<int>(i)));
}

void GrageManager::showHighlights(int selected) {
    for (std::size_t i = 0; i < highLighter.size(); ++i)
        if (Image* h = highLighter[i].get()) h->color = static_cast<int>(i) == selected ? kHighlighted : kPlain;
}

void GrageManager::fillStats(int car) {
    const float* values = stats(car);
    if (!values) return;
    // Stops at the shorter of the bar list and the four values. Car 1's bars run to 0.8, 0.7, 0.9
    // and 0.9.
    for (std::size_t b = 0; b < carStat.size() && b < 4; ++b)
        if (Image* bar = carStat[b].get()) Tween::fillAmount(*bar, values[b], kStatSeconds);
}

void GrageManager::CarChange(int car) {
    // The garage's own cars only: a button's index outside them (a scene's mistake) changes nothing.
    const int known = std::max<int>(carCount(), static_cast<int>(carlock.size()));
    // With 5 children and 4 locks, known is 5 and indices 0 to 4 pass; 5 or -1 is logged and
    // whichCar stays as it was.
    if (car < 0 || car >= known) {
        Log::warning("GrageManager: no car " + std::to_string(car) + " in the garage");
        return;
    }
    // Stored before the lock test, because UnlockCar buys this car and the arrows step on from it,
    // locked or not.
    whichCar = car;
    if (!unlocked(car)) {
        if (GameObject* w = BuyCarWindow.get()) w->setActive(true);
        if (Text* cost = carCostText.get()) cost->text = std::to_string(price(car));
        if (Image* picture = carImage.get(); picture && static_cast<std::size_t>(car) < carSprite.size())
            picture->sprite = carSprite[static_cast<std::size_t>(car)];
        return;
    }
    // Every child is visited so that the car shown before goes off. The saved selection is written
    // only when the loop reaches the chosen child.
    for (int i = 0; i < carCount(); ++i) {
        fillStats(car);
        GameObject& child = cars->transform().child(static_cast<std::size_t>(i))->gameObject();
        if (i == car) {
            play(audioClip);
            child.setActive(true);
            Prefs::setInt(keys::CarSelected, i);
            play(selectCar);
        } else {
            child.setActive(false);
        }
    }
    showHighlights(SavedProgress::selectedCar(carCount()));
}

void GrageManager::UnlockCar() {
    // Bought once: a car that is unlocked already costs nothing more.
    if (unlocked(whichCar)) return;
    const int cost = price(whichCar);
    // Car 2 costs 6000: with 5999 the refusal clip plays and nothing is stored, while exactly 6000
    // is enough.
    if (Prefs::getInt(keys::ToatlMoney, 0) < cost) {
        play(notselectCar);
        return;
    }
    play(audioClip1);
    SavedProgress::addMoney(-cost);
    Prefs::setInt(keys::unlockCarKey(whichCar), 1);
    showLocks();
    showTotals();
}

void GrageManager::PlaySound() { play(audioClip1); }
void GrageManager::PlayAlamSound() { play(notselectCar); }

void GrageManager::NextCar() {
    // From car 4 of 5, (4 + 1) % 5 is 0; the n > 0 test keeps an empty garage from dividing by
    // zero.
    if (const int n = carCount(); n > 0) CarChange((whichCar + 1) % n);
}

void GrageManager::PreviousCar() {
    // n is added before the remainder, since -1 % 5 is -1 in C++: from car 0, (0 - 1 + 5) % 5 is
    // 4.
    if (const int n = carCount(); n > 0) CarChange((whichCar - 1 + n) % n);
}

} // namespace citydrive
