#pragma once
// The main menu: shows the story progress, the distance driven and the selected car, opens
// and closes the profile and exit windows, changes scene, and quits on the back key.
#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

namespace citydrive {

class ManiMenuManager : public Component {
public:
    CITYDRIVE_COMPONENT(ManiMenuManager);
    Ref<GameObject> cars;
    Ref<GameObject> Profilecars;
    Ref<GameObject> profileWindow;
    Ref<GameObject> mainMenu;
    Ref<GameObject> exitWindow;
    Ref<AudioSource> audioSource;
    AudioClipPtr popUp;
    Ref<Text> totalKmText;
    Ref<RichText> gamePrograssMainPage;

    void LevelChange(const std::string& name);
    void OpenProfile();
    void CloseProfile();
    void ExitWindowOpen();
    void ExWindowClose();

    static void describe(TypeBuilder<ManiMenuManager>& t);

protected:
    void start() override;
    void update() override;

private:
    void playPopUp();
};

} // namespace citydrive
