#!/usr/bin/env python3
"""Writes the vehicle templates (assets/templates/Car.json, Motorbike.json, Bicycle.json):
the car package's car, and the bike package's motorbike and bicycle with their riders; and
the game's ridden bikes (RidingMotorbike.json, RidingBicycle.json): the same bikes with the
riding layer on them (crash controller, skid marks, the rider's lean, ragdoll and crash
parts). The package's bikes are the ridden ones without the game's components, so that the
bike package stands (and is tested) on its own.

Every type, field and operation written is checked against the component types the built
game registers (tools/scenes/registry.py; build the game first); nothing is written when one
is unknown. Run it from anywhere: python3 tools/scenes/vehicles.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonfmt  # noqa: E402
import registry  # noqa: E402
from city.world import o  # noqa: E402

SKIN = "#e0b090"
BOOTS = "#222222"
TYRE = "#1c1c1c"


def mesh(name, size, color, **extra):
    m = {"type": "MeshRenderer", "mesh": name, "size": list(size), "color": color}
    m.update(extra)
    return m


def part(name, position, components=None, children=None, rotation=None):
    return o(name, components, children, position=position, rotation=rotation)


# ---------------------------------------------------------------------------- the car

def car():
    """The car package's car: a body on four raycast wheels, the Compact preset."""
    wheels = []
    for name, x, z in (("WheelFL", -0.78, 1.3), ("WheelFR", 0.78, 1.3), ("WheelRL", -0.78, -1.3),
                       ("WheelRR", 0.78, -1.3)):
        wheels.append(part(name, (x, 0.433, z), [{"type": "WheelCollider", "radius": 0.33, "suspensionDistance": 0.2}],
                           [o("Visual", [mesh("wheel", (0.3, 0.66, 0), "#ffffffff")])]))
    return o("Car", [
        {"type": "Rigidbody", "mass": 1150, "collisionDetection": 1},
        {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [1.8, 0.6, 4.2]},
        {"type": "VehicleController", "preset": "Compact"},
        {"type": "VehicleStandardInput"},
        {"type": "AudioSource", "clip": "car_engine", "loop": True},
        {"type": "VehicleEngineAudio"},
    ], [
        part("Cabin", (0, 1.15, -0.252), [{"type": "BoxCollider", "size": [1.53, 0.5, 2.1]}]),
        part("Body", (0, 0.18, 0), [mesh("car_body", (1.674, 1.22, 4.2), "#c71a14ff")]),
    ] + wheels, tag="car")


# ---------------------------------------------------------------------------- bikes

# The rider's ragdoll: each segment a kinematic body with a trigger collider while he rides
# (RagdollManager turns them simulated and solid on a crash), tied to the segment above by a
# joint whose limits are taken from the pose built here (limbs hanging straight).
PART_MASS = {"Hips": 12, "Spine": 20, "UpperArm": 2.5, "Forearm": 2, "Thigh": 7, "Shin": 4}


def ragdoll_body(kind, joint=None):
    comps = [{"type": "Rigidbody", "mass": PART_MASS[kind], "isKinematic": True, "angularDrag": 2.0, "drag": 0.1}]
    if joint:
        comps.append(joint)
    return comps


def cone(axis, swing, twist, connected):
    return {"type": "ConeTwistJoint", "connectedBody": connected, "axis": list(axis), "secondaryAxis": [0, 0, 1],
            "swingSpan1": swing, "swingSpan2": swing, "twistSpan": twist}


def hinge(lo, hi, connected):
    return {"type": "HingeJoint", "connectedBody": connected, "axis": [1, 0, 0], "secondaryAxis": [0, 1, 0],
            "useLimits": True, "minAngle": lo, "maxAngle": hi}


def crash_part(collider):
    """A collider of the rider's figure that crashes the bike when it touches anything."""
    collider = dict(collider, isTrigger=True)
    return [collider, {"type": "TriggerToCollider"}]


def capsule(width, height):
    return {"type": "CapsuleCollider", "radius": round(width / 2, 4), "height": round(height, 4)}


def limb(upper, lower, side, position, length, lower_length, width, color, end, end_mesh, end_size, end_color, aims,
         upper_joint, bend):
    """An upper limb holding its lower limb and its end (hand or foot), each a capsule hung
    from its joint; an IK chain turns them towards the bike's `aims` = (target, pole) points.
    Each segment is a ragdoll body: the upper one on a cone-twist joint to `upper_joint`'s
    body, the lower one on a hinge bending within `bend` (degrees)."""
    lower_width = width * 0.9
    lower_name = lower + side
    target, pole = aims
    kind_u, kind_l = upper, lower
    end_collider = ({"type": "SphereCollider", "radius": end_size[0] / 2} if end_mesh == "sphere"
                    else {"type": "BoxCollider", "size": list(end_size)})
    return part(upper + side, position, [
        {"type": "IKChain", "lower": lower_name, "end": lower_name + "/" + end + side, "target": target + side,
         "pole": pole + side}] + ragdoll_body(kind_u, cone((0, -1, 0), upper_joint[1], 30, upper_joint[0])), [
        part("Mesh", (0, -length / 2, 0), [mesh("capsule", (width, length + width, width), color)]
             + crash_part(capsule(width, length + width))),
        part(lower_name, (0, -length, 0), ragdoll_body(kind_l, hinge(bend[0], bend[1], ".."))
             , [
            part("Mesh", (0, -lower_length / 2, 0),
                 [mesh("capsule", (lower_width, lower_length + lower_width, lower_width), color)]
                 + crash_part(capsule(lower_width, lower_length + lower_width))),
            part(end + side, (0, -lower_length, 0), [mesh(end_mesh, end_size, end_color)] + crash_part(end_collider)),
        ]),
    ])


def rider(hips, lean, suit, helmet):
    """The rider: hips on the seat, the spine leaning forward by `lean` degrees, arms reaching
    for the grips and legs for the pegs (IK chains to the bike's aim points). He leans with
    the rider's lean keys (PlayerLeaning moves the whole figure a little) and falls as a
    ragdoll of ten bodies when the bike crashes."""
    # Elbows bend the forearm forwards (negative x), knees the shin backwards (positive x).
    arms = [limb("UpperArm", "Forearm", s, (x, 0.45, 0), 0.3, 0.3, 0.1, suit, "Hand", "sphere", (0.1, 0.1, 0.1), SKIN,
                 ("../../../../Grip", "../../../../ElbowPole"), ("..", 80), (-135, 5)) for s, x in (("L", -0.2), ("R", 0.2))]
    legs = [limb("Thigh", "Shin", s, (x, -0.05, 0), 0.44, 0.42, 0.14, suit, "Foot", "box", (0.1, 0.08, 0.22), BOOTS,
                 ("../../../Peg", "../../../KneePole"), ("..", 80), (-5, 140)) for s, x in (("L", -0.12), ("R", 0.12))]
    spine = part("Spine", (0, 0.08, 0), ragdoll_body("Spine", cone((0, 1, 0), 35, 25, "..")), [
        part("Chest", (0, 0.25, 0), [mesh("capsule", (0.36, 0.56, 0.3), suit)] + crash_part(capsule(0.32, 0.56))),
        part("Head", (0, 0.68, 0), [mesh("sphere", (0.24, 0.26, 0.24), SKIN)]),
        part("Helmet", (0, 0.72, -0.01), [mesh("sphere", (0.29, 0.27, 0.31), helmet)]
             + crash_part({"type": "SphereCollider", "radius": 0.145})),
    ] + arms, rotation=[lean, 0, 0])
    # The lean target is the whole figure: small shifts, since hands and feet stay on the bike.
    leaning = {"type": "PlayerLeaning", "maxLeanForward": 0.08, "maxLeanBack": -0.06, "maxLeanSide": 0.1}
    return o("Rider", [{"type": "RagdollManager"}, leaning], [part("Hips", hips, ragdoll_body("Hips"), [
        part("Pelvis", (0, 0, 0), [mesh("box", (0.32, 0.18, 0.24), suit)]
             + crash_part({"type": "BoxCollider", "size": [0.32, 0.18, 0.24]})),
        spine,
    ] + legs)])


def fork(handlebars, wheel):
    """The fork from the handlebars down to the front wheel's hub, in the handlebars' frame."""
    dy, dz = wheel[1] - handlebars[1], wheel[2] - handlebars[2]
    return part("Fork", (0, dy / 2, dz / 2), [mesh("cylinder", (0.06, math.hypot(dy, dz), 0.06), "#9a9a9a")],
                rotation=[-round(math.degrees(math.atan2(dz, -dy)), 2), 0, 0])


def rider_points(grip, elbow, peg, knee, camera):
    """Where the rider's hands, elbows, feet and knees aim, and the chase camera's target."""
    out = [part("CameraTarget", camera)]
    for name, (x, y, z) in (("Grip", grip), ("ElbowPole", elbow), ("Peg", peg), ("KneePole", knee)):
        out += [part(name + "L", (-x, y, z)), part(name + "R", (x, y, z))]
    return out


def wheels(radius, travel, spring, damper, masses, y, z, model_y, model_sizes):
    """The rear and front wheel colliders, `z` behind and ahead of the middle, and their models."""
    out = []
    for name, at, mass in (("WheelRear", -z, masses[0]), ("WheelFront", z, masses[1])):
        out.append(part(name, (0, y, at), [{"type": "WheelCollider", "radius": radius, "suspensionDistance": travel,
                                             "spring": spring, "damper": damper, "mass": mass}]))
    for name, at, size in (("RearWheelModel", -z, model_sizes[0]), ("FrontWheelModel", z, model_sizes[1])):
        out.append(part(name, (0, model_y, at), [mesh("wheel", size, TYRE)]))
    return out


def bumpers(y, z, size):
    return [part("FrontBumper", (0, y, z), [{"type": "BoxCollider", "size": list(size)}]),
            part("RearBumper", (0, y, -z), [{"type": "BoxCollider", "size": list(size)}])]


def riding(front_skids):
    """The bike's crash rule, its skid marks and the skid trail, smoke and sound they copy."""
    return [{"type": "CrashController", "crashTag": []},
            {"type": "SkidManager", "frontWheelSkids": front_skids, "skidTrail": "SkidTrail",
             "smokeTemplate": "SkidSmoke", "skidSound": "SkidSound"}]


def skid_parts(width=0.13):
    return [
        o("SkidTrail", [{"type": "TrailRenderer", "time": 30, "startWidth": width, "endWidth": width,
                         "startColor": "#141414d0", "endColor": "#14141400", "minVertexDistance": 0.15}],
          active=False),
        o("SkidSmoke", [{"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 0, "lifetime": 1.4,
                         "speed": 0.8, "startSize": 0.35, "endSize": 1.6, "startColor": "#e6e6e6a0",
                         "endColor": "#f0f0f000", "direction": [0, 1, 0], "spread": 50, "gravity": -0.05,
                         "maxParticles": 150}], active=False),
        o("SkidSound", [{"type": "AudioSource", "clip": "skid", "loop": True, "volume": 0.7, "spatialBlend": 1}]),
    ]


def controller(preset):
    return {"type": "BikeController", "preset": preset, "wheelColliders": ["WheelRear", "WheelFront"],
            "wheelModels": ["RearWheelModel", "FrontWheelModel"], "handlebars": "Handlebars"}


def motorbike():
    handlebars = (0, 1.15, 0.5)
    return o("Motorbike", [
        {"type": "Rigidbody", "mass": 190, "centerOfMass": [0, 0.62, 0], "angularDrag": 0.3},
        {"type": "BoxCollider", "center": [0, 0.8, 0], "size": [0.34, 0.46, 1.3]},
        controller(0),
        {"type": "AutoLeveller"},
        {"type": "NitrousManager", "numberOfTanks": 3, "fullTankBurnTime": 4, "effect": "NitroFlame",
         "audioSource": "NitroSound"},
        {"type": "AudioSource", "enabled": False, "clip": "bike_engine", "loop": True, "volume": 0.8,
         "spatialBlend": 1},
        {"type": "BikeEngineAudio"},
    ] + riding(False), wheels(0.33, 0.25, 22000, 1500, (15, 12), 0.55, 0.7, 0.55, ((0.16, 0.66, 0.66), (0.14, 0.66, 0.66)))
        + bumpers(0.66, 0.9, (0.2, 0.24, 0.26)) + [
        part("Frame", (0, 0.8, 0), [mesh("box", (0.24, 0.28, 1.0), "#c81e1e")]),
        part("Tank", (0, 1.0, 0.22), [mesh("box", (0.34, 0.2, 0.42), "#e02828")]),
        part("Seat", (0, 0.98, -0.3), [mesh("box", (0.28, 0.08, 0.55), "#141414")]),
        part("Engine", (0, 0.6, 0.05), [mesh("box", (0.3, 0.3, 0.42), "#5a5a5a")]),
        part("Exhaust", (0.2, 0.62, -0.45), [mesh("cylinder", (0.09, 0.7, 0.09), "#b4b4b4")], rotation=[80, 0, 0]),
        part("RearFender", (0, 0.95, -0.75), [mesh("box", (0.18, 0.04, 0.5), "#c81e1e")]),
        part("Handlebars", handlebars, None, [
            part("Bar", (0, 0, 0), [mesh("box", (0.72, 0.04, 0.04), "#202020")]),
            part("Headlight", (0, -0.12, 0.12), [mesh("sphere", (0.16, 0.16, 0.1), "#fff6c8",
                                                      emissionColor="#fff6c8")]),
            fork(handlebars, (0, 0.55, 0.7)),
        ]),
    ] + rider_points((0.33, 1.15, 0.45), (0.7, 1.2, -0.1), (0.2, 0.5, -0.1), (0.35, 1.0, 0.8), (0, 1.2, 0)) + [
        rider((0, 1.06, -0.32), 45, "#283c78", "#f0f0f0"),
        o("NitroFlame", [{"type": "ParticleSystem", "emissionRate": 60, "lifetime": 0.3, "speed": 4, "startSize": 0.25,
                          "endSize": 0.05, "startColor": "#5ac8ff", "endColor": "#ff6a0000", "direction": [0, 0, -1],
                          "spread": 10}], position=(0.2, 0.62, -0.82), active=False),
        o("NitroSound", [{"type": "AudioSource", "clip": "nitro", "loop": True}]),
    ] + skid_parts(), tag="Bike")


def bicycle():
    handlebars = (0, 1.05, 0.42)
    frame = "#1e9650"
    return o("Bicycle", [
        {"type": "Rigidbody", "mass": 95, "centerOfMass": [0, 0.85, 0], "angularDrag": 0.3},
        {"type": "BoxCollider", "center": [0, 0.82, 0], "size": [0.2, 0.3, 0.7]},
        controller(3),
        {"type": "AutoLeveller"},
    ] + riding(False), wheels(0.34, 0.2, 18000, 900, (3, 2), 0.52, 0.52, 0.42, ((0.05, 0.68, 0.68), (0.05, 0.68, 0.68)))
        + bumpers(0.55, 0.76, (0.1, 0.2, 0.2)) + [
        part("TopTube", (0, 0.86, 0.05), [mesh("box", (0.045, 0.045, 0.62), frame)]),
        part("DownTube", (0, 0.62, 0.2), [mesh("box", (0.05, 0.05, 0.62), frame)], rotation=[-38, 0, 0]),
        part("SeatTube", (0, 0.68, -0.2), [mesh("box", (0.045, 0.55, 0.045), frame)], rotation=[-15, 0, 0]),
        part("ChainStay", (0, 0.42, -0.28), [mesh("box", (0.04, 0.04, 0.5), frame)]),
        part("Crank", (0, 0.38, 0.02), [mesh("cylinder", (0.2, 0.03, 0.2), "#505050")], rotation=[0, 0, 90]),
        part("Seat", (0, 0.99, -0.28), [mesh("box", (0.16, 0.06, 0.28), "#141414")]),
        part("Handlebars", handlebars, None, [
            part("Bar", (0, 0, 0), [mesh("box", (0.58, 0.035, 0.035), "#202020")]),
            fork(handlebars, (0, 0.42, 0.52)),
        ]),
    ] + rider_points((0.28, 1.05, 0.38), (0.7, 1.1, -0.2), (0.15, 0.35, 0.02), (0.3, 1.0, 0.8), (0, 1.1, 0)) + [
        rider((0, 1.05, -0.28), 40, "#d2a01e", "#3c3c3c"),
    ] + skid_parts(), tag="bicycle")


# The riding layer's component types: on the game's ridden bikes only.
RIDING_TYPES = {"CrashController", "SkidManager", "RagdollManager", "PlayerLeaning", "TriggerToCollider"}


def package_only(obj):
    """A copy of a template object without the riding layer's components."""
    out = dict(obj)
    if "components" in obj:
        out["components"] = [c for c in obj["components"] if c["type"] not in RIDING_TYPES]
    if "children" in obj:
        out["children"] = [package_only(c) for c in obj["children"]]
    return out


def riding_bikes():
    out = []
    for bike in (motorbike(), bicycle()):
        ridden = dict(bike, name="Riding" + bike["name"])
        out.append(ridden)
    return out


def documents():
    """{path below the repository: document} of every file this generator writes."""
    temps = [car(), package_only(motorbike()), package_only(bicycle())] + riding_bikes()
    return {os.path.join("assets", "templates", t["name"] + ".json"): {"object": t} for t in temps}


file_text = jsonfmt.file_text


def main(types):
    docs = documents()
    types.check_files(docs)
    registry.write_files(docs, file_text)


if __name__ == "__main__":
    registry.run_checked(main)
