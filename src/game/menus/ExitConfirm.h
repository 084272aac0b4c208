#pragma once
// The exit window's confirm button: leaves the game.
#include "engine/Application.h"
#include "engine/Component.h"

namespace citydrive {

class ExitConfirm : public Component {
public:
    CITYDRIVE_COMPONENT(ExitConfirm);
    void Quit() { Application::quit(); }

    static void describe(TypeBuilder<ExitConfirm>& t);
};

} // namespace citydrive
