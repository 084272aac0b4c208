#pragma once
// Test helpers for the physics module: a component that logs every contact step it receives,
// and builders for bodies and colliders placed in the active scene.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace citydrive::test {

class ContactLog : public Component {
public:
    CITYDRIVE_COMPONENT(ContactLog);
    std::vector<std::string> events; // "TriggerEnter Other", "CollisionStay Ground", ...
    Collision lastCollision;         // a copy of the last collision step's argument
    Collision enterCollision;        // and of the last collision enter's

    int count(const std::string& kind) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                               [&](const std::string& e) { return e.rfind(kind + " ", 0) == 0; }));
    }
    static void describe(TypeBuilder<ContactLog>&) {}

    void onTriggerEnter(Collider& c) override { note("TriggerEnter", c); }
    void onTriggerStay(Collider& c) override { note("TriggerStay", c); }
    void onTriggerExit(Collider& c) override { note("TriggerExit", c); }
    void onCollisionEnter(const Collision& c) override { noteCollision("CollisionEnter", c); }
    void onCollisionStay(const Collision& c) override { noteCollision("CollisionStay", c); }
    void onCollisionExit(const Collision& c) override { noteCollision("CollisionExit", c); }

private:
    void note(const char* kind, Collider& c) { events.push_back(std::string(kind) + " " + c.gameObject().name()); }
    void noteCollision(const char* kind, const Collision& c) {
        events.push_back(std::string(kind) + " " + c.gameObject->name());
        lastCollision = c;
        if (std::string(kind) == "CollisionEnter") enterCollision = c;
    }
};

class PhysicsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        static bool registered = false;
        if (!registered) TypeRegistry::add<ContactLog>();
        registered = true;
    }

    // A fresh world between the cases of a table.
    static void freshWorld() { Engine::resetAll(); }

    static GameObject* object(const std::string& name, const Vec3& pos, GameObject* parent = nullptr) {
        GameObject* g = World::createObject(name, parent ? &parent->transform() : nullptr);
        g->transform().setPosition(pos);
        return g;
    }
    static BoxCollider* box(GameObject* g, const Vec3& size, bool trigger = false) {
        auto* b = g->addComponent<BoxCollider>();
        b->size = size;
        b->setTrigger(trigger);
        return b;
    }
    static SphereCollider* sphere(GameObject* g, float radius, bool trigger = false) {
        auto* s = g->addComponent<SphereCollider>();
        s->setRadius(radius);
        s->setTrigger(trigger);
        return s;
    }
    static Rigidbody* body(GameObject* g, float mass = 1, bool gravity = true) {
        auto* rb = g->addComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return rb;
    }
    // A wide static floor whose top is at y = 0.
    static GameObject* ground(const std::string& name = "Ground") {
        GameObject* g = object(name, Vec3(0, -0.5f, 0));
        box(g, Vec3(200, 1, 200));
        return g;
    }
    // Runs whole physics steps (fixed 0.02 s each) through the frame loop.
    static void physicsSteps(int n) { stepSeconds(n * 0.02); }
};

} // namespace citydrive::test
