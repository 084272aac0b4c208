/*
 * Fills the main menu from the saved values when it starts, and after that only reacts: to the
 * back key in each frame, and to calls made through the operation names registered in describe.
 * The saved values are read in start alone, so the labels and the chosen car do not follow a
 * change made while the menu is open. Object references may be unset: the window methods skip a
 * missing object and still carry out their other steps.
 */
#include "game/menus/ManiMenuManager.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void ManiMenuManager::describe(TypeBuilder<ManiMenuManager>& t) {
    t.field("cars", &ManiMenuManager::cars)
        .field("Profilecars", &ManiMenuManager::Profilecars)
        .field("profileWindow", &ManiMenuManager::profileWindow)
        .field("mainMenu", &ManiMenuManager::mainMenu)
        .field("exitWindow", &ManiMenuManager::exitWindow)
        .field("audioSource", &ManiMenuManager::audioSource)
        .field("popUp", &ManiMenuManager::popUp)
        .field("totalKmText", &ManiMenuManager::totalKmText)
        .field("gamePrograssMainPage", &ManiMenuManager::gamePrograssMainPage)
        .op("LevelChange", &ManiMenuManager::LevelChange)
        .op("OpenProfile", &ManiMenuManager::OpenProfile)
        .op("CloseProfile", &ManiMenuManager::CloseProfile)
        .op("ExitWindowOpen", &ManiMenuManager::ExitWindowOpen)
        .op("ExWindowClose", &ManiMenuManager::ExWindowClose);
}

// The labels are filled before the holder check, so a menu without cars still shows progress and
// distance. With nothing saved, the progress reads "0/10".
void ManiMenuManager::start() {
    Application::setTargetFrameRate(60);
    if (auto* p = gamePrograssMainPage.get()) p->text = std::to_string(Prefs::getInt(keys::WhichLevel, 0)) + "/10";
    if (auto* k = totalKmText.get()) k->text = SavedProgress::kilometreText(Prefs::getFloat(keys::SaveKilomater, 0));

    GameObject* holder = cars.get();
    if (!holder) {
        Log::warning("ManiMenuManager: no car holder set");
        return;
    }
    const int selected = SavedProgress::selectedCar(static_cast<int>(holder->transform().childCount()));
    Transform* profileHolder = Profilecars ? &Profilecars->transform() : nullptr;
    for (std::size_t i = 0; i < holder->transform().childCount(); ++i) {
        const bool on = static_cast<int>(i) == selected;
        holder->transform().child(i)->gameObject().setActive(on);
        // The profile cars mirror the main ones by index, so both holders need the same child
        // order. The bound check covers a profile holder with fewer children.
        if (profileHolder && i < profileHolder->childCount()) profileHolder->child(i)->gameObject().setActive(on);
    }
}

void ManiMenuManager::update() {
    if (TouchInput::backKeyDown()) Application::quit();
}

void ManiMenuManager::LevelChange(const std::string& name) { SceneManager::loadScene(name); }

void ManiMenuManager::playPopUp() {
    if (auto* a = audioSource.get()) a->playOneShot(popUp);
}

// Hides the cars together with the main menu; CloseProfile reverses exactly these three switches,
// so a change here needs its counterpart there.
void ManiMenuManager::OpenProfile() {
    if (profileWindow) profileWindow->setActive(true);
    if (mainMenu) mainMenu->setActive(false);
    if (cars) cars->setActive(false);
    playPopUp();
}

void ManiMenuManager::CloseProfile() {
    if (profileWindow) profileWindow->setActive(false);
    if (mainMenu) mainMenu->setActive(true);
    if (cars) cars->setActive(true);
    playPopUp();
}

void ManiMenuManager::ExitWindowOpen() {
    if (exitWindow) exitWindow->setActive(true);
    playPopUp();
}

void ManiMenuManager::ExWindowClose() {
    if (exitWindow) exitWindow->setActive(false);
    playPopUp();
}

} // namespace citydrive
