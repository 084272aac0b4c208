"""Riding in the City: the recovery keys (F puts a crashed bike and its rider back on the
road, R reloads the City), the bike gauges on the bike controls (speed, gear and nitrous)
and the link that points them at whichever bike the hero rides. The bikes' own crash,
ragdoll, lean and skid parts come with their templates (vehicles.py).
"""
import os
import sys

from .world import o

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import menus as UI  # noqa: E402
import vehicles as V  # noqa: E402
from menus import rect, image  # noqa: E402

BIKE_UI = "/Canvas/BikeControls"
GAUGES = BIKE_UI + "/Gauges"


def ridden_bikes(objects):
    """The City's parked bikes are the game's ridden bikes (with the riding layer)."""
    for ob in objects:
        if ob.get("template") in ("Motorbike", "Bicycle"):
            ob["template"] = "Riding" + ob["template"]
    return objects


def car_skids(objects):
    """Every car of the City lays skid marks too: the same skid component on a child of the
    car, reading the car's four wheels."""
    for ob in objects:
        if ob.get("template") == "Car":
            skids = o("Skids", [{"type": "SkidManager", "frontWheelSkids": True, "skidTrail": "SkidTrail",
                                 "smokeTemplate": "SkidSmoke", "skidSound": "SkidSound"}], V.skid_parts(0.2))
            ob.setdefault("children", []).append(skids)
    return objects


def world_objects():
    return [o("Riding", [
        {"type": "KeyBoardShortCuts"},
        {"type": "BikeHudLink", "sittingSystem": "/Vehicles#CarSittingSystem", "shortCuts": "/Riding#KeyBoardShortCuts",
         "speedo": GAUGES + "#Speedometer", "nitrousUI": GAUGES + "/Nitrous#NitrousUI"},
    ])]


def gauges():
    """Speed and gear at the top of the screen, the nitrous bar and tank count under them."""
    nitrous = UI.obj("Nitrous", [rect((0.5, 1), None, (0, -150), (300, 60)),
                                 {"type": "NitrousUI", "tankNo": "Tanks#Text", "slider": "Bar#Slider"}], [
        UI.label("Tanks", "3x", (0, 0.5), (30, 0), (60, 44), 26, UI.ACCENT, 4, True),
        UI.obj("Bar", [rect((0, 0.5), None, (175, 0), (220, 22)), image("#ffffff22", "rounded", 11),
                       {"type": "Slider", "minValue": 0, "maxValue": 4, "fillRect": "Fill"}], [
            UI.obj("Fill", [rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), image("#5ac8ffff", "rounded", 11, False)]),
        ]),
    ])
    return UI.obj("Gauges", [UI.stretch(),
                             {"type": "Speedometer", "mph": "Speed#Text", "gear": "Gear#Text"}], [
        UI.obj("Panel", [rect((0.5, 1), None, (0, -62), (320, 100)), image("#16263dcc", "rounded", 18, False)]),
        UI.label("Speed", "0 Kmph", (0.5, 1), (0, -48), (300, 56), 44, UI.WHITE, 4, True),
        UI.label("Gear", "Gear 1", (0.5, 1), (0, -95), (300, 30), 22, "#ffffffb0", 4, False),
        nitrous,
        # F for a finger: puts a crashed bike back on the road.
        UI.obj("RecoverButton", [rect((0, 1), None, (200, -150), (150, 64)), image(UI.PANEL, "rounded", 16),
                                 {"type": "OnScreenControl", "key": "F"}],
               [UI.obj("Label", [UI.stretch(), UI.text("RESET (F)", 22, UI.WHITE, 4, True)])]),
    ])


def hud(canvas_objects):
    """The City's interface with the gauges added to the bike controls."""
    for c in canvas_objects:
        if c.get("name") == "BikeControls":
            c.setdefault("children", []).append(gauges())
    return canvas_objects
