"""The player's car, the follow camera and the driving interface."""
import os
import sys

from .world import o, inst

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import menus as UI  # noqa: E402  (the menus' widget helpers, shared by every screen)
from menus import rect, image  # noqa: E402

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


def drive_ui():
    return UI.obj("DriveUi", [UI.stretch()], [
        UI.obj("SpeedPanel", [UI.rect((1, 0), None, (-150, 80), (240, 96)), UI.image(UI.PANEL)], [
            UI.label("Speed", "0 KM/H", (0.5, 0.5), (0, 0), (220, 80), 40, UI.WHITE, 4, True),
        ]),
        UI.button("MenuButton", "MENU", (0, 1), (100, -50), (160, 64),
                  [UI.act("/Flow#SceneLink", "Load", "MainMenu")], UI.PANEL, 26, UI.WHITE),
        UI.button("RotaionButton", "UPRIGHT", (0, 1), (100, -130), (160, 60), [], UI.PANEL, 22, UI.WHITE),
        UI.obj("HomeDistance", [UI.rect((0, 1), None, (100, -190), (200, 44)),
                                UI.text("", 24, UI.WHITE, 4, False, True)]),
    ])


def touch_controls():
    """The on-screen driving controls at the bottom corners: steering left and right under the
    left thumb, brake and throttle under the right one, each holding its axis while touched
    (the checkpoint race hides them with the driving interface when it ends)."""
    def pedal(name, caption, size, anchor, pos, color, axis, value):
        comps = [rect(anchor, None, pos, (110, 110)), image(color, "circle", 55, False),
                 {"type": "OnScreenControl", "axis": axis, "axisValue": value}]
        return UI.obj(name, comps, [UI.label("Caption", caption, (0.5, 0.5), (0, 0), (110, 110), size, "#ffffffc0", 4, True)])
    return UI.obj("GameControls", [UI.stretch()], [
        pedal("Left", "\u25c0", 44, (0, 0), (90, 90), "#ffffff30", "Horizontal", -1),
        pedal("Right", "\u25b6", 44, (0, 0), (230, 90), "#ffffff30", "Horizontal", 1),
        pedal("Brake", "BRAKE", 20, (1, 0), (-340, 90), "#d9443f50", "Vertical", -1),
        pedal("Throttle", "GAS", 24, (1, 0), (-90, 220), "#4fbf5a50", "Vertical", 1),
        UI.button("GetOutButton", "GET OUT", (1, 1), (-120, -150), (200, 70),
                  [UI.act("/Vehicles#CarSittingSystem", "SitOutButton")], UI.PANEL, 24, UI.WHITE),
    ], active=False)


def player(camera_children=None):
    return cars() + [camera(camera_children),
                     o("Flow", [{"type": "SceneLink"}]),
                     o("Speedometer", [{"type": "SpeedLabel", "label": "/Canvas/DriveUi/SpeedPanel/Speed#Text"}])]
