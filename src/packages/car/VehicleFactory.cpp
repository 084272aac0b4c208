#include "packages/car/VehicleFactory.h"

#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "packages/car/VehicleController.h"
#include "packages/car/VehicleEngineAudio.h"
#include "packages/car/VehicleStandardInput.h"

namespace citydrive {
namespace {

// Chassis collider from this height up, so that kerbs and ramp edges pass under the body.
constexpr float kChassisBottom = 0.3f;
constexpr float kChassisTop = 0.9f;
constexpr float kBodyMeshBottom = 0.18f;
constexpr float kTyreWidth = 0.3f;
constexpr float kBodyMeshWidthShare = 0.93f;

GameObject* child(GameObject& parent, const std::string& name, const Vec3& localPosition) {
    GameObject* g = World::createObject(name, &parent.transform());
    g->transform().setLocalPosition(localPosition);
    return g;
}

void addMesh(GameObject& g, const char* mesh, const Vec3& size, const Color& color) {
    auto* r = g.addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->material().color = color;
}

} // namespace

GameObject* VehicleFactory::createCar(const CarBuildOptions& o, const Vec3& position, const Quat& rotation) {
    const CarSettings settings = CarSettings::preset(o.preset);
    GameObject* car = World::createObject(o.name, o.parent);
    // Everything is put together before the car wakes, so that its parts find each other.
    car->setActive(false);
    car->setTag("car");
    car->transform().setPositionAndRotation(position, rotation);

    auto* rb = car->addComponent<Rigidbody>();
    rb->mass = settings.mass;
    rb->collisionDetection = CollisionDetectionMode::Continuous;
    auto* chassis = car->addComponent<BoxCollider>();
    chassis->center = Vec3(0, 0.5f * (kChassisBottom + kChassisTop), 0);
    chassis->size = Vec3(o.width, kChassisTop - kChassisBottom, o.length);
    auto* controller = car->addComponent<VehicleController>();
    controller->preset = o.preset;
    if (o.playerInput) car->addComponent<VehicleStandardInput>();
    if (o.engineSound) {
        car->addComponent<AudioSource>();
        car->addComponent<VehicleEngineAudio>();
    }

    const float roof = std::max(o.height, kChassisTop + 0.1f);
    auto* cabin =
        child(*car, "Cabin", Vec3(0, 0.5f * (kChassisTop + roof), -0.06f * o.length))->addComponent<BoxCollider>();
    cabin->size = Vec3(o.width * 0.85f, roof - kChassisTop, o.length * 0.5f);
    if (o.visualParts)
        // The body is drawn a little narrower than the car is wide so that the tyres stand
        // out at its sides and show from the chase camera behind.
        addMesh(*child(*car, "Body", Vec3(0, kBodyMeshBottom, 0)), "car_body",
                Vec3(o.width * kBodyMeshWidthShare, roof - kBodyMeshBottom, o.length), o.color);

    // Wheel mounts sit where the springs carry the car's weight with the origin on the ground.
    const float mountHeight = settings.wheelRadius + settings.suspensionDistance - settings.restCompression();
    const float x = 0.5f * o.track, z = 0.5f * o.wheelBase;
    const struct {
        const char* name;
        Vec3 at;
    } corners[] = {{"WheelFL", {-x, mountHeight, z}},
                   {"WheelFR", {x, mountHeight, z}},
                   {"WheelRL", {-x, mountHeight, -z}},
                   {"WheelRR", {x, mountHeight, -z}}};
    for (const auto& c : corners) {
        GameObject* w = child(*car, c.name, c.at);
        auto* wc = w->addComponent<WheelCollider>();
        wc->radius = settings.wheelRadius;
        wc->suspensionDistance = settings.suspensionDistance;
        if (o.visualParts)
            addMesh(*child(*w, "Visual", Vec3(0, 0, 0)), "wheel", Vec3(kTyreWidth, 2 * settings.wheelRadius, 1),
                    Color{1, 1, 1, 1}); // the wheel mesh colours its tyre and hub itself
    }

    car->setActive(true);
    return car;
}

GameObject* VehicleFactory::instantiateCar(CarPreset preset, const Vec3& position, const Quat& rotation) {
    const GameObject* proto = Resources::loadTemplate("Car");
    if (!proto) return nullptr;
    GameObject* car = World::instantiate(*proto, position, rotation);
    if (auto* controller = car->getComponent<VehicleController>(); controller && controller->preset != preset)
        controller->applyPreset(static_cast<int>(preset));
    return car;
}

} // namespace citydrive
