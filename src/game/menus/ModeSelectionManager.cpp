/*
 * Shows the saved distance and money on two pairs of labels, changes scene and plays the button
 * sound. Both pairs are written by showTotals from the same two saved values and differ only in
 * when they are refreshed.
 */
#include "game/menus/ModeSelectionManager.h"

#include "engine/SceneManager.h"
#include "engine/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void ModeSelectionManager::describe(TypeBuilder<ModeSelectionManager>& t) {
    t.field("audiosource", &ModeSelectionManager::audiosource)
        .field("audioClip", &ModeSelectionManager::audioClip)
        .field("totalKmTextCity", &ModeSelectionManager::totalKmTextCity)
        .field("totalMoneyCityText", &ModeSelectionManager::totalMoneyCityText)
        .field("totalKmTextMode", &ModeSelectionManager::totalKmTextMode)
        .field("totalMoneyModeText", &ModeSelectionManager::totalMoneyModeText)
        .op("LevelChange", &ModeSelectionManager::LevelChange)
        .op("PlaySound", &ModeSelectionManager::PlaySound);
}

namespace {
// Either label may be null and is then skipped. Money that was never saved shows as 0.
void showTotals(Text* km, Text* money) {
    if (km) km->text = SavedProgress::kilometreText(Prefs::getFloat(keys::SaveKilomater, 0));
    if (money) money->text = std::to_string(Prefs::getInt(keys::ToatlMoney, 0));
}
} // namespace

void ModeSelectionManager::start() { showTotals(totalKmTextCity.get(), totalMoneyCityText.get()); }

void ModeSelectionManager::update() {
    showTotals(totalKmTextMode.get(), totalMoneyModeText.get());
    // Back leads to the main menu here, while in the main menu the same key quits the application.
    if (TouchInput::backKeyDown()) SceneManager::loadScene("MainMenu");
}

void ModeSelectionManager::LevelChange(const std::string& name) { SceneManager::loadScene(name); }

void ModeSelectionManager::PlaySound() {
    if (auto* a = audiosource.get()) a->playOneShot(audioClip);
}

} // namespace citydrive
