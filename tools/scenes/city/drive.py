"""The player's car, the follow camera and the driving interface."""
import os
import sys

from . import roads as R
from . import types as T
from .world import o, inst, renderer

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import menus as UI  # noqa: E402  (the menus' widget helpers, shared by every screen)

# The car waits on the road by the home, facing east towards the mission start point.
CAR_START = (-288.0, 0.6, -200.0)
CAR_YAW = 90


def car(p, types):
    if T.template_exists("Car") and "VehicleController" in types and p.physics:
        return inst("Car", "PlayerCar", CAR_START, [0, CAR_YAW, 0], tag="car")
    # Until the car package's template exists: the body alone, tagged as the car.
    return o("PlayerCar", [renderer("car_body", (1.8, 1.4, 4.2), "#d9443fff")], position=(CAR_START[0], 0.03, CAR_START[2]),
             rotation=[0, CAR_YAW, 0], tag="car")


def camera(types, children=None):
    comps = [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1600}]
    if "VehicleCameraFollow" in types:
        comps.append({"type": "VehicleCameraFollow", "target": "/PlayerCar", "distance": 7, "height": 2.6})
    x, _, z = CAR_START
    return o("MainCamera", comps, children, position=(x - 8, 3.2, z), rotation=[12, CAR_YAW, 0], tag="MainCamera")


def drive_ui():
    return UI.obj("DriveUi", [UI.stretch()], [
        UI.obj("SpeedPanel", [UI.rect((1, 0), None, (-150, 80), (240, 96)), UI.image(UI.PANEL)], [
            UI.label("Speed", "0 KM/H", (0.5, 0.5), (0, 0), (220, 80), 40, UI.WHITE, 4, True),
        ]),
        UI.button("MenuButton", "MENU", (0, 1), (100, -50), (160, 64),
                  [UI.act("/Flow#SceneLink", "Load", "MainMenu")], UI.PANEL, 26, UI.WHITE),
    ])


def player(p, types, camera_children=None):
    return [car(p, types), camera(types, camera_children),
            o("Flow", [{"type": "SceneLink"}]),
            o("Speedometer", [{"type": "SpeedLabel", "label": "/Canvas/DriveUi/SpeedPanel/Speed#Text",
                               "vehicle": "/PlayerCar"}])]
