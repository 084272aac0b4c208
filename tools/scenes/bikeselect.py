#!/usr/bin/env python3
"""Writes the "BikeSelect" scene (assets/scenes/BikeSelect.json): the bike test ground with
the four bike models (motocross, moped, chopper, bicycle) side by side, the selection screen
that keeps one of them, the chase camera, the gauges and the recovery keys. Start it with
--scene BikeSelect.

Every type, field and operation written is checked against the component types the built
game registers (tools/scenes/registry.py; build the game first); nothing is written when one
is unknown. Run it from anywhere: python3 tools/scenes/bikeselect.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import jsonfmt  # noqa: E402
import registry  # noqa: E402
import menus as UI  # noqa: E402
from menus import rect, image, act  # noqa: E402
from city.world import o, inst, renderer  # noqa: E402
from city import riding as RD  # noqa: E402

SETTINGS = {
    "sunDirection": [-0.45, -1.0, 0.55], "sunColor": "#fff1dc", "sunIntensity": 1.05, "ambient": "#7d8796",
    "sky": {"top": "#3f78c8", "horizon": "#b9d3ea", "ground": "#6f7a66"},
    "shadows": True, "shadowDistance": 80,
}
SELECT = "/Canvas/SelectScreen#VehicleSelect"
# (name, template, preset, x, frame colour) of the four models, side by side facing north.
MODELS = [("Motocross", "RidingMotorbike", 0, -4.5, "#c81e1e"), ("Moped", "RidingMotorbike", 1, -1.5, "#2f8fd8"),
          ("Chopper", "RidingMotorbike", 2, 1.5, "#222222"), ("Bicycle", "RidingBicycle", 3, 4.5, None)]


def model(name, template, preset, x, colour):
    set_ = {"BikeController.preset": preset}
    if colour:
        set_.update({"Frame/MeshRenderer.color": colour, "Tank/MeshRenderer.color": colour,
                     "RearFender/MeshRenderer.color": colour})
    rider_input = o("RiderInput", [{"type": "Input_Manager", "combineLeanAndSteering": True}])
    return inst(template, name, (x, 0.05, 0), [0, 0, 0], set_, children=[rider_input])


def select_screen():
    def pick(caption, op, x, color):
        return UI.button(caption.title() + "Button", caption, (0.5, 0), (x, 120), (240, 90), [act(SELECT, op)], color,
                         26, UI.WHITE)
    return UI.obj("SelectScreen", [UI.stretch(), {
        "type": "VehicleSelect", "motocross": "/Motocross", "moped": "/Moped", "chopper": "/Chopper",
        "bicycle": "/Bicycle", "motocrossRiderCamFollowPos": "/Motocross/CameraTarget",
        "mopedRiderCamFollowPos": "/Moped/CameraTarget", "chopperRiderCamFollowPos": "/Chopper/CameraTarget",
        "bicycleRiderCamFollowPos": "/Bicycle/CameraTarget", "cameraScript": "/Camera#ThirdPersonCamera",
        "shortCutScript": "/Riding#KeyBoardShortCuts", "canvas": "/Canvas/SelectScreen",
        "speedo": "/Canvas/BikeHud/Gauges#Speedometer", "nitrousUI": "/Canvas/BikeHud/Gauges/Nitrous#NitrousUI"}], [
        UI.label("Title", "CHOOSE YOUR BIKE", (0.5, 0), (0, 250), (900, 70), 48, UI.ACCENT, 4, True),
        pick("MOTOCROSS", "SelectMotocross", -390, UI.ACCENT),
        pick("MOPED", "SelectMoped", -130, UI.BLUE),
        pick("CHOPPER", "SelectChopper", 130, UI.PANEL),
        pick("BICYCLE", "SelectBicycle", 390, UI.GREEN),
    ])


def build():
    hud = UI.obj("BikeHud", [UI.stretch()], [RD.gauges()])
    objects = [
        o("Ground", [renderer("plane", (800, 1, 800), "#4b4e52ff", "asphalt", scale=(80, 80), shadows=False),
                     {"type": "BoxCollider", "size": [800, 4, 800], "center": [0, -2, 0]}]),
    ] + [model(*m) for m in MODELS] + [
        o("Camera", [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 900},
                     {"type": "ThirdPersonCamera", "target": "/Motocross/CameraTarget", "distance": 9, "height": 3}],
          position=(0, 3, -9), tag="MainCamera"),
        o("Riding", [{"type": "KeyBoardShortCuts"}]),
        UI.canvas([hud, select_screen()]),
    ]
    return {"scene": "BikeSelect", "settings": SETTINGS, "objects": objects}


def documents():
    return {os.path.join("assets", "scenes", "BikeSelect.json"): build()}


file_text = jsonfmt.file_text


def main(types):
    docs = documents()
    types.check_files(docs)
    registry.write_files(docs, file_text)


if __name__ == "__main__":
    registry.run_checked(main)
