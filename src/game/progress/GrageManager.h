#pragma once
// The garage's scene flow: the back key returns to the main menu, LevelChange loads a scene.
#include <string>

#include "engine/Component.h"

namespace citydrive {

class GrageManager : public Component {
public:
    CITYDRIVE_COMPONENT(GrageManager);
    void LevelChange(const std::string& name);

    static void describe(TypeBuilder<GrageManager>& t);

protected:
    void update() override;
};

} // namespace citydrive
