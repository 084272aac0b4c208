// Joints: hinges, cone-twists and fixed joints hold their bodies together and within their
// limits under load, break past their break force, survive their bodies being rebuilt, and a
// body hanging below another body moves on its own.
#include "engine/physics/Joint.h"

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace citydrive::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    // A 1 m bar of `mass` kg whose top end hangs at `top`, below nothing else.
    static Rigidbody* bar(const std::string& name, const Vec3& top, float mass = 10, GameObject* parent = nullptr) {
        GameObject* g = object(name, top - Vec3(0, 0.5f, 0), parent);
        box(g, Vec3(0.1f, 1, 0.1f));
        return body(g, mass);
    }
    template <class J>
    static J* joint(Rigidbody* rb, Rigidbody* to, const Vec3& localAnchor, const Vec3& axis = Vec3(1, 0, 0)) {
        auto* j = rb->gameObject().addComponent<J>();
        j->connectedBody = to;
        j->anchor = localAnchor;
        j->axis = axis;
        return j;
    }
    static float gap(const Joint& j) { return glm::length(j.worldAnchor() - j.connectedWorldAnchor()); }
    // Angle of a hanging bar from straight down, degrees.
    static float swingOf(const Rigidbody& rb) {
        const Vec3 down = -rb.transform().up();
        return std::acos(std::clamp(glm::dot(down, Vec3(0, -1, 0)), -1.0f, 1.0f)) * math::kRad2Deg;
    }
};

TEST_F(JointTest, AHingeHoldsAHangingBarAtItsAnchorAndWithinItsLimitsWhenKickedHard) {
    Rigidbody* rb = bar("Bar", Vec3(0, 5, 0));
    auto* h = joint<HingeJoint>(rb, nullptr, Vec3(0, 0.5f, 0), Vec3(1, 0, 0));
    h->useLimits = true;
    h->minAngle = -30;
    h->maxAngle = 30;
    physicsSteps(5);
    EXPECT_EQ(Physics::world().stats().joints, 1u);
    rb->setAngularVelocity(Vec3(25, 0, 0)); // far past the limit about the hinge axis
    float worst = 0, worstGap = 0;
    for (int i = 0; i < 150; ++i) {
        physicsSteps(1);
        worst = std::max(worst, swingOf(*rb));
        worstGap = std::max(worstGap, gap(*h));
    }
    EXPECT_LT(worst, 36.0f) << "the limit gives a little under the blow, never much";
    EXPECT_GT(worst, 20.0f) << "the kick did swing it up to the limit";
    EXPECT_LT(worstGap, 0.03f);
    // It only turns about its axis: no sideways swing, and it hangs back down in the end.
    EXPECT_NEAR(rb->transform().position().x, 0.0f, 0.02f);
}

TEST_F(JointTest, AConeTwistKeepsAFlungLimbInsideItsCone) {
    Rigidbody* torso = bar("Torso", Vec3(0, 5, 0), 30);
    torso->setKinematic(true);
    Rigidbody* arm = bar("Arm", Vec3(0, 4, 0), 4);
    auto* cone = joint<ConeTwistJoint>(arm, torso, Vec3(0, 0.5f, 0), Vec3(0, -1, 0));
    cone->swingSpan1 = cone->swingSpan2 = 40;
    cone->twistSpan = 10;
    physicsSteps(2);
    arm->setAngularVelocity(Vec3(30, 0, 30));
    float worst = 0, worstGap = 0;
    for (int i = 0; i < 150; ++i) {
        physicsSteps(1);
        worst = std::max(worst, swingOf(*arm));
        worstGap = std::max(worstGap, gap(*cone));
    }
    EXPECT_LT(worst, 47.0f);
    EXPECT_GT(worst, 30.0f);
    EXPECT_LT(worstGap, 0.03f);
}

TEST_F(JointTest, AJointBreaksPastItsBreakForceAndHoldsBelowIt) {
    struct Case {
        const char* name;
        float breakForce; // N; the bar weighs 10 kg (98 N)
        bool breaks;
    } cases[] = {{"weaker than the weight", 40, true}, {"well above it", 2000, false}, {"unbreakable", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshWorld();
        Rigidbody* rb = bar("Bar", Vec3(0, 5, 0));
        auto* j = joint<FixedJoint>(rb, nullptr, Vec3(0, 0.5f, 0));
        j->breakForce = c.breakForce;
        physicsSteps(50);
        EXPECT_EQ(j->broken(), c.breaks);
        if (c.breaks)
            EXPECT_LT(rb->transform().position().y, 2.0f) << "fell once free";
        else
            EXPECT_NEAR(rb->transform().position().y, 4.5f, 0.03f);
    }
}

TEST_F(JointTest, AJointKeepsItsFirstFramesWhenABodyIsRebuiltElsewhere) {
    // The upper body is posed (kinematic), the lower one simulated; turning the upper one
    // simulated and back rebuilds it. The lower one then hangs where it first hung, not
    // where the joint happened to find it.
    Rigidbody* upper = bar("Upper", Vec3(0, 5, 0));
    upper->setKinematic(true);
    Rigidbody* lower = bar("Lower", Vec3(0, 4, 0), 2);
    auto* j = joint<ConeTwistJoint>(lower, upper, Vec3(0, 0.5f, 0), Vec3(0, -1, 0));
    physicsSteps(5);
    upper->setKinematic(false);
    physicsSteps(5);
    upper->setKinematic(true);
    upper->transform().setPositionAndRotation(Vec3(3, 5.5f, 0), math::identity());
    lower->setKinematic(true);
    lower->transform().setPositionAndRotation(Vec3(3.4f, 4.2f, 0), math::identity());
    lower->setKinematic(false);
    physicsSteps(20);
    EXPECT_LT(gap(*j), 0.03f);
    EXPECT_LT(glm::length(j->worldAnchor() - Vec3(3, 5, 0)), 0.03f) << "hangs from the upper bar's foot, as joined";
    EXPECT_EQ(Physics::world().stats().joints, 1u);
}

TEST_F(JointTest, ABodyBelowAMovingBodyIsSimulatedOnItsOwn) {
    ground();
    GameObject* cart = object("Cart", Vec3(0, 2, 0));
    box(cart, Vec3(1, 0.2f, 1));
    Rigidbody* c = body(cart, 50, false);
    // A ball hung below the cart in the hierarchy but not joined to it.
    Rigidbody* ball = bar("Ball", Vec3(0, 1.5f, 0), 1, cart);
    physicsSteps(1);
    c->setVelocity(Vec3(10, 0, 0));
    physicsSteps(25);
    EXPECT_GT(cart->transform().position().x, 4.0f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 0.05f) << "not dragged along with the cart";
    EXPECT_LT(ball->transform().position().y, 0.6f) << "fell to the ground";
}

TEST_F(JointTest, AJointToABodyNotYetInTheWorldWaitsForIt) {
    Rigidbody* a = bar("A", Vec3(0, 5, 0));
    a->setKinematic(true);
    GameObject* bObj = object("B", Vec3(0, 4, 0));
    bObj->setActive(false);
    box(bObj, Vec3(0.1f, 1, 0.1f));
    Rigidbody* b = body(bObj, 1);
    auto* j = joint<HingeJoint>(b, a, Vec3(0, 0.5f, 0));
    physicsSteps(2);
    EXPECT_EQ(Physics::world().stats().joints, 0u);
    bObj->setActive(true);
    physicsSteps(30);
    EXPECT_EQ(Physics::world().stats().joints, 1u);
    EXPECT_LT(gap(*j), 0.03f);
    EXPECT_NEAR(bObj->transform().position().y, 4.0f, 0.05f) << "held where it was joined, not fallen";
}

} // namespace
} // namespace citydrive::test

namespace citydrive::test {
namespace {

TEST_F(JointTest, AJointWhoseConnectedBodyIsDestroyedLetsGoInsteadOfPinningToTheWorld) {
    Rigidbody* upper = bar("Upper", Vec3(3, 5, 0));
    upper->setKinematic(true);
    Rigidbody* lower = bar("Lower", Vec3(3, 4, 0), 2);
    joint<HingeJoint>(lower, upper, Vec3(0, 0.5f, 0));
    physicsSteps(5);
    EXPECT_NEAR(lower->transform().position().y, 3.5f, 0.05f);
    World::destroy(&upper->gameObject());
    physicsSteps(30);
    EXPECT_EQ(Physics::world().stats().joints, 0u);
    EXPECT_LT(lower->transform().position().y, 2.5f) << "falls free";
    EXPECT_NEAR(lower->transform().position().x, 3.0f, 0.05f)
        << "pulled to where the other body's frame would be in the world";
}

} // namespace
} // namespace citydrive::test
