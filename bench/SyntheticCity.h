#pragma once
// A stand-in for the City's coming props and traffic, added to the loaded "City" scene so that
// its figures can be read at the sizes the city is headed for: loose props (bins, cones,
// crates, benches) standing on the pavements of the blocks, each a drawn, simulated body that
// falls asleep where it stands, and parked cars of the car package along the kerbs.
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleFactory.h"

namespace citydrive::bench {

// The City's blocks: 6 x 6 around x, z = -250 + 100 i (tools/scenes/city/roads.py), the
// pavement reaching 44 m from a block's centre; props stand 40 m out, along its four sides.
inline Vec3 pavementSpot(int n) {
    constexpr int kPerSide = 24, kPerBlock = 4 * kPerSide;
    const int block = (n / kPerBlock) % 36, side = (n % kPerBlock) / kPerSide, along = n % kPerSide;
    const float cx = -250.0f + 100.0f * static_cast<float>(block % 6), cz = -250.0f + 100.0f * static_cast<float>(block / 6);
    const float t = -36.0f + 3.0f * static_cast<float>(along) + 0.7f * static_cast<float>(n / (36 * kPerBlock));
    const float x = side < 2 ? t : (side == 2 ? -40.0f : 40.0f), z = side < 2 ? (side == 0 ? -40.0f : 40.0f) : t;
    return Vec3(cx + x, 0.16f, cz + z);
}

// `count` props, a quarter each of bins, cones, crates and benches.
inline void addProps(int count) {
    struct Kind {
        const char* name;
        const char* mesh;
        Vec3 size;
        Color color;
        float mass;
    };
    static const Kind kinds[] = {{"Bin", "cylinder", {0.6f, 0.9f, 0.6f}, {0.2f, 0.45f, 0.25f, 1}, 15},
                                 {"Cone", "cylinder", {0.4f, 0.7f, 0.4f}, {0.95f, 0.45f, 0.1f, 1}, 3},
                                 {"Crate", "box", {0.8f, 0.8f, 0.8f}, {0.6f, 0.45f, 0.3f, 1}, 25},
                                 {"Bench", "box", {1.8f, 0.5f, 0.6f}, {0.45f, 0.3f, 0.2f, 1}, 40}};
    GameObject* holder = World::createObject("Props");
    for (int i = 0; i < count; ++i) {
        const Kind& k = kinds[i % 4];
        GameObject* g = World::createObject(std::string(k.name) + " " + std::to_string(i), &holder->transform());
        g->transform().setPosition(pavementSpot(i) + Vec3(0, k.size.y * 0.5f + 0.01f, 0));
        auto* r = g->addComponent<MeshRenderer>();
        r->mesh = k.mesh;
        r->size = k.size;
        r->material().color = k.color;
        g->addComponent<BoxCollider>()->setSize(k.size);
        g->addComponent<Rigidbody>()->mass = k.mass;
    }
}

// `count` parked cars of every preset along the blocks' southern kerbs, engines off.
inline void addParkedCars(int count) {
    for (int i = 0; i < count; ++i) {
        CarBuildOptions o;
        o.preset = static_cast<CarPreset>(i % CarSettings::kPresetCount);
        o.name = "Parked " + std::to_string(i);
        o.playerInput = false;
        o.engineSound = false;
        const int block = i % 36, slot = i / 36;
        const Vec3 at(-250.0f + 100.0f * static_cast<float>(block % 6) - 30.0f + 7.0f * static_cast<float>(slot),
                      0.05f, -250.0f + 100.0f * static_cast<float>(block / 6) - 46.5f);
        VehicleFactory::createCar(o, at, math::fromEuler(Vec3(0, 90, 0)));
    }
}

} // namespace citydrive::bench
