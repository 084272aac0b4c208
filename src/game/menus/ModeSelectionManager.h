#pragma once
// The mode-selection scene's totals and back key: the first panel's totals are read once,
// the mode panel's follow the saved progress every frame.
#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"

namespace citydrive {

class ModeSelectionManager : public Component {
public:
    CITYDRIVE_COMPONENT(ModeSelectionManager);
    Ref<AudioSource> audiosource;
    AudioClipPtr audioClip;
    Ref<Text> totalKmTextCity;
    Ref<Text> totalMoneyCityText;
    Ref<Text> totalKmTextMode;
    Ref<Text> totalMoneyModeText;

    void LevelChange(const std::string& name);
    void PlaySound();

    static void describe(TypeBuilder<ModeSelectionManager>& t);

protected:
    void start() override;
    void update() override;
};

} // namespace citydrive
