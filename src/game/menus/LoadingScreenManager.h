#pragma once
// Mode buttons and the loading screen: stores the chosen mode and loads the gameplay scene in
// the background behind a progress bar, letting it activate once it is ready (progress 0.9).
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"

namespace citydrive {

class LoadingScreenManager : public Component {
public:
    CITYDRIVE_COMPONENT(LoadingScreenManager);
    Ref<GameObject> loadingSreenObj;
    Ref<Slider> slider;
    std::shared_ptr<AsyncOperation> async; // the pending load (not set in scenes)
    Ref<GameObject> gargeCar;
    Ref<GameObject> seasonScreen;
    Ref<GameObject> modeScreen;

    void ModeSelection(int mode);
    void LevelChange(const std::string& name);
    void SeasonToModeSelection();
    void RemovegargeCar();

    static void describe(TypeBuilder<LoadingScreenManager>& t);

private:
    Routine loadLevel(std::string name);
};

} // namespace citydrive
