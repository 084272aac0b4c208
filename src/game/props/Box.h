#pragma once
// A crate that bursts when a car drives into it: when a collider whose own object is tagged
// "car" enters its trigger volume, a copy of destoryBox is made at the crate's place and the
// crate is destroyed. Other tags leave it whole. It bursts once, whatever else enters in the
// same step.
#include "engine/Component.h"
#include "engine/TemplateRef.h"

namespace citydrive {

class Box : public Component {
public:
    CITYDRIVE_COMPONENT(Box);
    TemplateRef destoryBox;

    bool burst() const { return burst_; }

    static void describe(TypeBuilder<Box>& t);

    void onTriggerEnter(Collider& other) override;

private:
    bool burst_ = false;
};

} // namespace citydrive
