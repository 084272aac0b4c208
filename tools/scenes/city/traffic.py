"""The city's traffic: twenty cars driving the road grid in their lanes (the Traffic component
reads the road graph this generator writes beside the scene, assets/roads/City.json), and the
car they are made from."""
from . import roads as R
from .world import o, renderer
from menus import clip

COLOURS = ["#e8e8e8ff", "#1f4fa8ff", "#2b2b2fff", "#c0392bff", "#f1c40fff", "#7f8c8dff", "#16a085ff",
           "#d35400ff", "#8e44adff", "#ecf0f1ff"]
CAR_COUNT = 20


def templates(p):
    wheels = [o(name, [renderer("wheel", (0.3, 0.66, 0), "#ffffffff")], position=(x, 0.33, z))
              for name, x, z in (("WheelFL", -0.78, 1.3), ("WheelFR", 0.78, 1.3), ("WheelRL", -0.78, -1.3),
                                 ("WheelRR", 0.78, -1.3))]
    car = o("TrafficCar", [
        {"type": "Rigidbody", "mass": 1150, "isKinematic": True},
        {"type": "BoxCollider", "center": [0, 0.62, 0], "size": [1.8, 1.1, 4.2]},
        {"type": "BoxCollider", "center": [0, 1.2, -0.25], "size": [1.5, 0.4, 2.1]},
        {"type": "TrafficCar"},
        {"type": "AudioSource", "volume": 0.7},
        {"type": "Damage", "optionalMeshList": ["Body"], "maxMoveDelta": 0.35, "maxCollisionStrength": 14,
         "demolutionRange": 0.75, "impactDirManipulator": 0.65},
    ], [o("Body", [renderer("car_body", (1.674, 1.22, 4.2), COLOURS[0])], position=(0, 0.18, 0))] + wheels,
        tag="Traffic")
    return {"TrafficCar": car}


def objects():
    # The grid only: the airport road and runway are left to the player.
    half = (R.GRID - 1) * R.SPACING / 2 + 10
    lo, hi = R.X0 - 10, R.X0 + (R.GRID - 1) * R.SPACING + 10
    assert hi - lo == 2 * half
    return [o("Traffic", [{"type": "Traffic", "carTemplate": "TrafficCar", "carCount": CAR_COUNT, "colors": COLOURS,
                           "areaMin": [lo, lo], "areaMax": [hi, hi], "horn": clip("horn")}])]
