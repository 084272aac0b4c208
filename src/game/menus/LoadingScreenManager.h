#pragma once
// Mode buttons and the loading screen: stores the chosen mode and loads the gameplay scene in
// the background behind a progress bar, letting it activate once it is ready (progress 0.9).
// A scene that fails to load shows its error on the loading screen (errorPanel, errorText)
// with a way back to the mode selection (BackFromLoadError), never a bar that waits for ever.
#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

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
    Ref<GameObject> errorPanel;
    Ref<Text> errorText;

    void ModeSelection(int mode);
    void LevelChange(const std::string& name);
    void SeasonToModeSelection();
    void RemovegargeCar();
    void BackFromLoadError();

    static void describe(TypeBuilder<LoadingScreenManager>& t);

private:
    Routine loadLevel(std::string name);
    void showLoadError(const std::string& name, const std::string& why);
};

} // namespace citydrive
