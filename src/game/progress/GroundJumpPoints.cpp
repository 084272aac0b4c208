/*
 * Turns trigger contacts into a ground flag and the flag into a frame count. The contact handlers
 * set the flag, and update counts or clears once a frame and sets the label; a landing is judged
 * in onTriggerEnter, before update clears the count.
 */
#include "game/progress/GroundJumpPoints.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace citydrive {
namespace {
bool isGround(const Collider& c) { return c.compareTag("Untagged"); }
} // namespace

void GroundJumpPoints::describe(TypeBuilder<GroundJumpPoints>& t) {
    t.field("ground", &GroundJumpPoints::ground)
        .field("point", &GroundJumpPoints::point)
        .field("jumpTextPoint", &GroundJumpPoints::jumpTextPoint)
        .field("bestJumpWindow", &GroundJumpPoints::bestJumpWindow);
}

void GroundJumpPoints::onTriggerEnter(Collider& other) {
    if (isGround(other)) {
        ++touching_;
        ground = true;
    }
    // Tested for any collider, ground or not; at exactly 250 nothing opens.
    if (point > kBestJumpFrames) {
        Log::info("goodJump" + std::to_string(point));
        if (GameObject* w = bestJumpWindow.get()) w->setActive(true);
        point = 0;
    }
}

void GroundJumpPoints::onTriggerStay(Collider& other) {
    if (isGround(other)) ground = true;
}

void GroundJumpPoints::onTriggerExit(Collider& other) {
    if (!isGround(other)) return;
    // With two road pieces touched, leaving one takes the count from 2 to 1 and ground stays true.
    // The test keeps an exit that comes after onDisable's reset from taking the count below 0.
    if (touching_ > 0) --touching_;
    ground = touching_ > 0;
}

void GroundJumpPoints::update() {
    if (ground) {
        point = 0;
    } else {
        ++point;
        Log::info(std::to_string(point));
    }
    GameObject* label = jumpTextPoint ? &jumpTextPoint->gameObject() : nullptr;
    if (bestJumpWindow && bestJumpWindow->activeInHierarchy()) {
        point = 0;
        if (label) label->setActive(false);
    } else if (point >= kLabelFrames) {
        if (label) label->setActive(true);
        jumpTextPoint->text = "Jump " + std::to_string(point) + "+";
    } else if (label) {
        label->setActive(false);
    }
}

void GroundJumpPoints::onDisable() {
    // Its trigger's contacts end with it: it counts anew when it comes back.
    touching_ = 0;
}

} // namespace citydrive
