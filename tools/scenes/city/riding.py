"""Riding in the City: the recovery keys (F puts a crashed bike and its rider back on the
road, R reloads the City), the bike gauges on the bike controls (speed, gear and nitrous)
and the link that points them at whichever bike the hero rides; the motorbike's four models
(the motocross parked by the drive, the moped, the chopper and a pedal bike kept hidden) and
the bike choice on the bike controls that switches the ridden motorbike between them. The
bikes' own crash, ragdoll, lean and skid parts come with their templates (vehicles.py).
"""
import os
import sys

from .world import o
from . import characters as CH

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import menus as UI  # noqa: E402
import vehicles as V  # noqa: E402
from menus import rect, image, act  # noqa: E402

BIKE_UI = "/Canvas/BikeControls"
GAUGES = BIKE_UI + "/Gauges"
CHOICE = BIKE_UI + "/BikeChoice"
SELECT = CHOICE + "#VehicleSelect"
SWITCH = "/Riding#RiddenBikeSwitch"

# The motorbike's models besides the motocross ("/Motorbike"): (name, template, preset, colour
# of the frame parts). Parked hidden where the motorbike is until the rider chooses one.
MOTORBIKE_MODELS = [("Moped", "RidingMotorbike", 1, "#2f8fd8"), ("Chopper", "RidingMotorbike", 2, "#222222"),
                    ("Pushbike", "RidingBicycle", 3, "#e07a1e")]
FRAME_PARTS = {"RidingMotorbike": ["Frame", "Tank", "RearFender"],
               "RidingBicycle": ["TopTube", "DownTube", "SeatTube", "ChainStay"]}
# The choice buttons: (caption, the bike selection's operation, model, colour).
CHOICES = [("MOTOCROSS", "SelectMotocross", "/Motorbike", UI.ACCENT), ("MOPED", "SelectMoped", "/Moped", UI.BLUE),
           ("CHOPPER", "SelectChopper", "/Chopper", "#3a3f4aff"), ("BICYCLE", "SelectBicycle", "/Pushbike", UI.GREEN)]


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


def motorbike_models():
    """The motorbike's other models, each parked like the motorbike (its own sit zone, its
    input off) and hidden; tagged as the motorbike, since each is ridden as it."""
    out = []
    for name, template, preset, colour in MOTORBIKE_MODELS:
        bike = CH.parked_bike(template, name, CH.MOTORBIKE_AT, 180, "Bike", "SitZone")
        bike["set"]["BikeController.preset"] = preset
        for part in FRAME_PARTS[template]:
            bike["set"][part + "/MeshRenderer.color"] = colour
        bike["tag"] = "Bike"
        bike["active"] = False
        out.append(bike)
    return out


def world_objects():
    models = ["/Motorbike"] + ["/" + m[0] for m in MOTORBIKE_MODELS]
    return motorbike_models() + [o("Riding", [
        {"type": "KeyBoardShortCuts"},
        {"type": "BikeHudLink", "sittingSystem": "/Vehicles#CarSittingSystem", "shortCuts": "/Riding#KeyBoardShortCuts",
         "speedo": GAUGES + "#Speedometer", "nitrousUI": GAUGES + "/Nitrous#NitrousUI",
         "choiceButton": BIKE_UI + "/ChooseBikeButton", "choicePanel": CHOICE},
        {"type": "RiddenBikeSwitch", "sittingSystem": "/Vehicles#CarSittingSystem", "models": models},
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


def choice():
    """The bike choice on the bike controls: a button under the reset button opens the panel
    (shown on the motorbike only), whose four buttons each put the rider on that model in the
    motorbike's place and then make the bike selection's choice (gauges, recovery keys, the
    other models hidden, the panel closed). Between the gauges and the pedals, clear of the
    get-off button and the minimap on the right."""
    def pick(caption, op, model, x, colour):
        return UI.button(caption.title() + "Button", caption, (0.5, 0.5), (x, -22), (140, 60),
                         [act(SWITCH, "RideModel", model), act(SELECT, op)], colour, 18, UI.WHITE)
    selection = {"type": "VehicleSelect", "motocross": "/Motorbike", "moped": "/Moped", "chopper": "/Chopper",
                 "bicycle": "/Pushbike", "shortCutScript": "/Riding#KeyBoardShortCuts", "canvas": CHOICE,
                 "speedo": GAUGES + "#Speedometer", "nitrousUI": GAUGES + "/Nitrous#NitrousUI"}
    for caption, _, model, _ in CHOICES:
        selection[caption.lower() + "RiderCamFollowPos"] = model + "/CameraTarget"
    panel = UI.obj("BikeChoice", [rect((0.5, 0.5), None, (0, 58), (640, 150)), image("#16263de6", "rounded", 18, False),
                                  selection], [
        UI.label("Title", "CHOOSE YOUR BIKE", (0.5, 1), (0, -32), (420, 40), 28, UI.ACCENT, 4, True),
        UI.button("CloseButton", "\u2715", (1, 1), (-32, -32), (44, 44), [act(CHOICE, "SetActive", False)],
                  UI.RED, 22, UI.WHITE),
    ] + [pick(c, op, m, -228 + 152 * i, col) for i, (c, op, m, col) in enumerate(CHOICES)], active=False)
    button = UI.obj("ChooseBikeButton", [rect((0, 1), None, (200, -232), (150, 64)), image(UI.PANEL, "rounded", 16),
                                         {"type": "Button", "onClick": [act(CHOICE, "SetActive", True)]}],
                    [UI.obj("Label", [UI.stretch(), UI.text("BIKES", 22, UI.WHITE, 4, True)])], active=False)
    return [button, panel]


def hud(canvas_objects):
    """The City's interface with the gauges and the bike choice added to the bike controls."""
    for c in canvas_objects:
        if c.get("name") == "BikeControls":
            c.setdefault("children", []).extend([gauges()] + choice())
    return canvas_objects
