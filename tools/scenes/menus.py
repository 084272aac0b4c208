#!/usr/bin/env python3
"""Writes the menu scene files (assets/scenes/MainMenu.json, ModeSelection.json, Garage.json).

The game loads only the JSON files; this script is how they are made, so that the layout stays
consistent across screens. Run it from anywhere: python3 tools/scenes/menus.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")
SOUNDS = os.path.join(ROOT, "assets", "sounds")

# Palette of the menus.
BG = "#0f1a2bff"
PANEL = "#16263dee"
ACCENT = "#ffb400ff"
ACCENT_DARK = "#c98a00ff"
BLUE = "#2a7de1ff"
GREEN = "#2fb36bff"
RED = "#d9443fff"
WHITE = "#ffffffff"
MUTED = "#9fb3c8ff"
NUM_CARS = 5


def clip(name):
    """A sound by name, when the generated sound exists."""
    return name if os.path.exists(os.path.join(SOUNDS, name + ".wav")) else None


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def obj(name, components=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def image(color, sprite="rounded", radius=18, raycast=True):
    return {"type": "Image", "color": color, "sprite": sprite, "cornerRadius": radius, "raycastTarget": raycast}


def text(value, size=28, color=WHITE, align=4, bold=False, rich=False):
    c = {"type": "RichText" if rich else "Text", "text": value, "fontSize": size, "color": color, "alignment": align}
    if bold and not rich:
        c["bold"] = True
    return c


def label(name, value, anchor, pos, size, font=28, color=WHITE, align=4, bold=False, rich=False):
    return obj(name, [rect(anchor, None, pos, size), text(value, font, color, align, bold, rich)])


def button(name, caption, anchor, pos, size, actions, color=ACCENT, font=30, text_color="#1b1b1bff"):
    return obj(name, [rect(anchor, None, pos, size), image(color),
                      {"type": "Button", "onClick": actions}],
               [obj("Label", [stretch(), text(caption, font, text_color, 4, True)])])


def act(target, op, arg=None):
    a = {"target": target, "op": op}
    if arg is not None:
        a["arg"] = arg
    return a


def audio_source(c=None):
    s = {"type": "AudioSource"}
    if c:
        s["clip"] = c
    return s


def with_clip(component, field, name):
    c = clip(name)
    if c:
        component[field] = c
    return component


def car_holder(name, x, y, z, scale=1.0):
    cars = []
    for i in range(NUM_CARS):
        cars.append(obj("Car%d" % i, None, None, True, position=[0, 0, 0]))
    return obj(name, None, cars, True, position=[x, y, z], scale=[scale, scale, scale])


def canvas(children):
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720]}, stretch()],
               [obj("Background", [stretch(), image(BG, "gradient", 0, False)])] + children)


def main_menu():
    menu = "/Menu#ManiMenuManager"
    main_page = obj("MainPage", [stretch()], [
        label("Title", "CITY DRIVE", (0.5, 1), (0, -80), (800, 90), 64, ACCENT, 4, True),
        label("Subtitle", "Open-world driving", (0.5, 1), (0, -140), (800, 40), 26, MUTED),
        obj("ProgressPanel", [rect((0, 1), None, (180, -250), (280, 120)), image(PANEL)], [
            label("Caption", "STORY", (0.5, 1), (0, -28), (260, 36), 22, MUTED),
            label("Progress", "0/10", (0.5, 0), (0, 40), (260, 56), 40, WHITE, 4, False, True),
        ]),
        obj("DistancePanel", [rect((0, 1), None, (180, -390), (280, 120)), image(PANEL)], [
            label("Caption", "DISTANCE", (0.5, 1), (0, -28), (260, 36), 22, MUTED),
            label("TotalKm", "0.0 KM", (0.5, 0), (0, 40), (260, 56), 36, WHITE, 4, True),
        ]),
        button("StartButton", "PLAY", (0.5, 0), (0, 150), (360, 96),
               [act(menu, "LevelChange", "ModeSelection")], ACCENT, 40),
        button("GarageButton", "GARAGE", (0.5, 0), (-300, 150), (200, 80),
               [act(menu, "LevelChange", "Garage")], BLUE, 28, WHITE),
        button("ProfileButton", "PROFILE", (0.5, 0), (300, 150), (200, 80),
               [act(menu, "OpenProfile")], BLUE, 28, WHITE),
        button("ExitButton", "EXIT", (1, 1), (-90, -60), (140, 64),
               [act(menu, "ExitWindowOpen")], RED, 26, WHITE),
    ])
    profile = obj("ProfileWindow", [stretch()], [
        obj("Panel", [rect((0.5, 0.5), None, (0, 0), (900, 560)), image(PANEL, "rounded", 24)], [
            label("Title", "PROFILE", (0.5, 1), (0, -50), (600, 60), 44, ACCENT, 4, True),
            button("CloseButton", "CLOSE", (0.5, 0), (0, 70), (240, 80), [act(menu, "CloseProfile")], ACCENT, 30),
        ]),
    ], active=False)
    exit_window = obj("ExitWindow", [stretch(), image("#00000099", "rounded", 0)], [
        obj("Panel", [rect((0.5, 0.5), None, (0, 0), (620, 320)), image(PANEL, "rounded", 24)], [
            label("Question", "Leave the city?", (0.5, 1), (0, -80), (560, 60), 40, WHITE, 4, True),
            button("YesButton", "QUIT", (0.5, 0), (-140, 70), (220, 80), [act("/Menu#ExitConfirm", "Quit")], RED, 30,
                   WHITE),
            button("NoButton", "STAY", (0.5, 0), (140, 70), (220, 80), [act(menu, "ExWindowClose")], GREEN, 30,
                   WHITE),
        ]),
    ], active=False)
    manager = {"type": "ManiMenuManager", "cars": "/Cars", "Profilecars": "/ProfileCars",
               "profileWindow": "/Canvas/ProfileWindow", "mainMenu": "/Canvas/MainPage",
               "exitWindow": "/Canvas/ExitWindow", "audioSource": "/Menu",
               "totalKmText": "/Canvas/MainPage/DistancePanel/TotalKm",
               "gamePrograssMainPage": "/Canvas/MainPage/ProgressPanel/Progress"}
    with_clip(manager, "popUp", "popup")
    sound = with_clip({"type": "BackgroundButtonSound", "audiosource": "/ButtonSound"}, "audioClip", "click")
    return {"scene": "MainMenu", "objects": [
        canvas([main_page, profile, exit_window]),
        obj("Menu", [audio_source(), manager, {"type": "ExitConfirm"}]),
        obj("ButtonSound", [audio_source(), sound]),
        car_holder("Cars", 0, 0, 0),
        car_holder("ProfileCars", 0, 0, 0),
    ]}


def totals(prefix):
    return [
        obj(prefix + "Distance", [rect((0, 1), None, (170, -60), (260, 70)), image(PANEL)], [
            label("Value", "0.0 KM", (0.5, 0.5), (0, 0), (240, 60), 30, WHITE, 4, True)]),
        obj(prefix + "Money", [rect((1, 1), None, (-170, -60), (260, 70)), image(PANEL)], [
            label("Value", "0", (0.5, 0.5), (0, 0), (240, 60), 30, ACCENT, 4, True)]),
    ]


def mode_selection():
    manager = "/Manager#ModeSelectionManager"
    loader = "/Manager#LoadingScreenManager"
    click = [act(manager, "PlaySound")]
    first = obj("FirstPanel", [stretch()], totals("First") + [
        label("Title", "THE CITY", (0.5, 1), (0, -150), (800, 80), 56, ACCENT, 4, True),
        label("Blurb", "Streets, ramps and ten stories to drive.", (0.5, 1), (0, -210), (900, 40), 26, MUTED),
        button("CityButton", "ENTER", (0.5, 0), (0, 170), (340, 96),
               click + [act(loader, "SeasonToModeSelection")], ACCENT, 40),
    ])

    def mode_button(name, caption, mode, x, color):
        return button(name, caption, (0.5, 0.5), (x, -20), (300, 220),
                      click + [act(loader, "ModeSelection", mode), act(loader, "RemovegargeCar"),
                               act(loader, "LevelChange", "City")], color, 34, WHITE)

    mode = obj("ModePanel", [stretch()], totals("Mode") + [
        label("Title", "CHOOSE A MODE", (0.5, 1), (0, -150), (800, 70), 48, ACCENT, 4, True),
        mode_button("StoryButton", "STORY", 1, -340, BLUE),
        mode_button("CheckpointButton", "CHECKPOINTS", 2, 0, GREEN),
        mode_button("FreeRideButton", "FREE RIDE", 3, 340, RED),
        button("BackButton", "BACK", (0, 0), (110, 60), (160, 64), click + [act(manager, "LevelChange", "MainMenu")],
               PANEL, 26, WHITE),
    ], active=False)
    loading = obj("LoadingScreen", [stretch(), image(BG, "gradient", 0)], [
        label("Caption", "LOADING THE CITY...", (0.5, 0.5), (0, 60), (800, 60), 40, WHITE, 4, True),
        obj("Bar", [rect((0.5, 0.5), None, (0, -30), (700, 28)), image("#ffffff22", "rounded", 14),
                    {"type": "Slider", "fillRect": "Fill"}], [
            obj("Fill", [rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), image(ACCENT, "rounded", 14, False)]),
        ]),
    ], active=False)
    sel = {"type": "ModeSelectionManager", "audiosource": "/Manager",
           "totalKmTextCity": "/Canvas/FirstPanel/FirstDistance/Value",
           "totalMoneyCityText": "/Canvas/FirstPanel/FirstMoney/Value",
           "totalKmTextMode": "/Canvas/ModePanel/ModeDistance/Value",
           "totalMoneyModeText": "/Canvas/ModePanel/ModeMoney/Value"}
    with_clip(sel, "audioClip", "click")
    return {"scene": "ModeSelection", "objects": [
        canvas([first, mode, loading]),
        obj("Manager", [audio_source(), sel,
                        {"type": "LoadingScreenManager", "loadingSreenObj": "/Canvas/LoadingScreen",
                         "slider": "/Canvas/LoadingScreen/Bar", "gargeCar": "/GarageCar",
                         "seasonScreen": "/Canvas/FirstPanel", "modeScreen": "/Canvas/ModePanel"}]),
        obj("GarageCar", None, None, True, position=[0, 0, 0]),
    ]}


def garage():
    return {"scene": "Garage", "objects": [
        canvas([
            label("Title", "GARAGE", (0.5, 1), (0, -70), (800, 80), 56, ACCENT, 4, True),
            button("BackButton", "BACK", (0, 0), (110, 60), (160, 64),
                   [act("/GarageManager#GrageManager", "LevelChange", "MainMenu")], PANEL, 26, WHITE),
        ]),
        obj("GarageManager", [{"type": "GrageManager"}]),
        car_holder("Cars", 0, 0, 0),
    ]}


def write(name, doc):
    path = os.path.join(SCENES, name + ".json")
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    os.makedirs(SCENES, exist_ok=True)
    write("MainMenu", main_menu())
    write("ModeSelection", mode_selection())
    write("Garage", garage())
