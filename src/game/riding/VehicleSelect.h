#pragma once
// The bike selection screen: four models (motocross, moped, chopper, bicycle). Choosing one
// keeps it and, in this order: points the third-person camera at its follow point (or at the
// model when it has none), gives its bike controller to the speedometer, makes it the bike of
// the recovery keys, gives its nitrous manager to the nitrous gauge, sets the other three
// inactive and hides the screen (the motocross button hides this object, the others `canvas`).
// A missing camera skips only the camera; a missing gauge or key component only its own step.
// Nothing sets the other models active again.
#include "engine/Component.h"

namespace citydrive {

class KeyBoardShortCuts;
class NitrousUI;
class Speedometer;
class ThirdPersonCamera;

class VehicleSelect : public Component {
public:
    CITYDRIVE_COMPONENT(VehicleSelect);
    Ref<GameObject> motocross;
    Ref<GameObject> moped;
    Ref<GameObject> chopper;
    Ref<GameObject> bicycle;
    Ref<GameObject> motocrossRiderCamFollowPos;
    Ref<GameObject> mopedRiderCamFollowPos;
    Ref<GameObject> chopperRiderCamFollowPos;
    Ref<GameObject> bicycleRiderCamFollowPos;
    Ref<ThirdPersonCamera> cameraScript;
    Ref<KeyBoardShortCuts> shortCutScript;
    Ref<GameObject> canvas;
    Ref<Speedometer> speedo;
    Ref<NitrousUI> nitrousUI;

    void SelectMotocross();
    void SelectMoped();
    void SelectChopper();
    void SelectBicycle();

    static void describe(TypeBuilder<VehicleSelect>& t);

private:
    void choose(const Ref<GameObject>& model, const Ref<GameObject>& followPos, GameObject* screen);
};

} // namespace citydrive
