/*
 * Polls the back key every frame to load the MainMenu scene, while LevelChange, exposed as an op,
 * passes its scene name on as given.
 */
#include "game/progress/GrageManager.h"

#include "engine/SceneManager.h"
#include "engine/TypeBuilder.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void GrageManager::update() {
    if (TouchInput::backKeyDown()) SceneManager::loadScene("MainMenu");
}

void GrageManager::LevelChange(const std::string& name) { SceneManager::loadScene(name); }

void GrageManager::describe(TypeBuilder<GrageManager>& t) { t.op("LevelChange", &GrageManager::LevelChange); }

} // namespace citydrive
