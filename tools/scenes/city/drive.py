"""The player's car and the follow camera (the driving interface is the progress layer's)."""
from .world import o, inst

# The car waits on the road by the home, facing east towards the mission start point.
CAR_START = (-288.0, 0.6, -200.0)
CAR_YAW = 90


# The garage's five cars in car-index order (the saved "CarSelected" picks one): name, body
# colour and the car package's preset. All wait at the same place; only the chosen one is on.
CARS = [("PlayerCar", "#c71a14ff", "Compact"), ("PlayerCar1", "#2a7de1ff", "Coupe"),
        ("PlayerCar2", "#ffb400ff", "Sedan"), ("PlayerCar3", "#eef1f4ff", "Muscle"),
        ("PlayerCar4", "#2fb36bff", "Super")]
CAR_NAMES = [c[0] for c in CARS]


def cars():
    """Parked and silent: the car switcher turns the chosen one on, and getting in enables its
    engine sound and upright button."""
    out = []
    for n, (name, colour, preset) in enumerate(CARS):
        # The upright reset and distance from home ride on a child (the template is the car
        # package's and has no game component); off until the hero first gets in.
        rotation = o("Rotation", [{"type": "CarRotation", "enabled": False,
                                   "distance": "/Canvas/DriveUi/HomeDistance#RichText", "home": "/HomeArea"}])
        out.append(inst("Car", name, CAR_START, [0, CAR_YAW, 0], {
            "Body/MeshRenderer.color": colour, "VehicleController.preset": preset,
            "VehicleEngineAudio.enabled": False}, children=[rotation], active=n == 0, tag="car"))
    return out


def camera(children=None):
    # Shown when the hero gets into the car; the car switcher points it at the chosen car.
    comps = [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1600},
             {"type": "VehicleCameraFollow", "target": "/PlayerCar", "distance": 7, "height": 2.6}]
    x, _, z = CAR_START
    return o("MainCamera", comps, children, position=(x - 8, 3.2, z), rotation=[12, CAR_YAW, 0], tag="MainCamera",
             active=False)


def player(camera_children=None):
    return cars() + [camera(camera_children), o("Flow", [{"type": "SceneLink"}])]
