#!/usr/bin/env python3
"""Writes the menu scene files (assets/scenes/MainMenu.json, ModeSelection.json, Garage.json).

The game loads only the JSON files; this script is how they are made, so that the layout stays
consistent across screens. Every type, field and operation written is checked against the
component types the built game registers (tools/scenes/registry.py; build the game first);
nothing is written when one is unknown. Run it from anywhere: python3 tools/scenes/menus.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import registry  # noqa: E402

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
    """A sound by name; a sound that was never generated stops the generator."""
    if not os.path.exists(os.path.join(SOUNDS, name + ".wav")):
        raise SystemExit("no sound assets/sounds/%s.wav: add it to tools/sounds/soundgen.py and run it" % name)
    return name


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


# The five cars in car-index order: body size (width, height, length) and paint.
CARS = [
    ((1.80, 1.40, 4.10), "#d9443fff"),  # red hatchback
    ((1.90, 1.15, 4.50), "#2a7de1ff"),  # blue coupe
    ((1.85, 1.50, 4.50), "#ffb400ff"),  # yellow cab
    ((2.00, 1.75, 4.70), "#eef1f4ff"),  # white off-roader
    ((1.95, 1.20, 4.60), "#2fb36bff"),  # green sports car
]


def mesh(name, size, color, **extra):
    m = {"type": "MeshRenderer", "mesh": name, "size": list(size), "color": color}
    m.update(extra)
    return m


def car_model(i):
    """Car i: a low-poly body on four wheels, standing on the ground at its origin."""
    (w, h, l), paint = CARS[i]
    wheels = []
    for side, x in (("L", -w * 0.5 + 0.12), ("R", w * 0.5 - 0.12)):
        for end, z in (("Front", l * 0.5 - 0.85), ("Rear", -l * 0.5 + 0.85)):
            wheels.append(obj("Wheel" + end + side, [mesh("wheel", (0.32, 0.74, 0), "#ffffffff")],
                              position=[x, 0.37, z]))
    return obj("Car%d" % i, [mesh("car_body", (w, h, l), paint)], wheels, i == 0, position=[0, 0.02, 0])


def car_holder(name, x=0.0, y=0.0, z=0.0, turn=18):
    """The car models, one per car, on a turning podium top (all at the same spot)."""
    return obj(name, [{"type": "Turntable", "degreesPerSecond": turn, "startAngle": 215}],
               [car_model(i) for i in range(NUM_CARS)], True, position=[x, y, z])


def look_rotation(eye, target):
    """Euler angles (degrees: pitch down, yaw right) that turn +Z from eye towards target."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


GLIDE_SECONDS = 0.9
GLIDE_BACK = 0.4  # how much farther from the podium the camera starts, as a part of its distance


def camera_glide(camera_pos, look_at):
    """The camera's opening move: it glides in along its line of sight to its place, easing
    out, and the animation's first frame calls PlayAudio (the menu's whoosh) on the camera."""
    keys = []
    for k in range(5):
        t = k / 4
        back = GLIDE_BACK * (1 - t) ** 2  # ease out: fast first, settling at the end
        p = [round(c + (c - a) * back, 3) for c, a in zip(camera_pos, look_at)]
        keys.append({"time": round(t * GLIDE_SECONDS, 3), "value": p})
    glide = {"name": "CameraGlide", "length": GLIDE_SECONDS, "loop": False,
             "tracks": [{"path": "", "property": "localPosition", "keys": keys}],
             "events": [{"time": 0, "function": "PlayAudio"}]}
    return {"type": "Animator", "controller": {
        "clips": [glide],
        "layers": [{"name": "Base Layer", "defaultState": "CameraGlide",
                    "states": [{"name": "CameraGlide", "clip": "CameraGlide"}]}]}}


def showroom(camera_pos, look_at, fov=38, podium_at=(0, 0, 0), sound_event=None):
    """Camera, lights, floor and podium of a menu scene; the cars stand on the podium. With
    `sound_event` (the menu's sound-event component type) the camera glides in as the scene
    opens, and the glide's animation event plays that component's whoosh."""
    px, py, pz = podium_at
    cam = [{"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.3, "farClipPlane": 200}]
    if sound_event:
        cam += [audio_source(), camera_glide(camera_pos, look_at),
                with_clip({"type": sound_event, "audioSource": "/Main Camera"}, "audioClip", "whoosh")]
    return [
        obj("Main Camera", cam, None, True, tag="MainCamera", position=list(camera_pos),
            rotation=look_rotation(camera_pos, look_at)),
        obj("Floor", [mesh("plane", (600, 1, 600), "#1b2638ff", castShadows=False)], position=[px, py - 0.32, pz]),
        obj("Podium", [mesh("cylinder", (5.8, 0.3, 5.8), "#2b3a52ff", segments=48)], [
            obj("Rim", [mesh("cylinder", (6.0, 0.08, 6.0), "#c98a00ff", segments=48, emissionColor="#3a2800ff",
                             castShadows=False)], position=[0, -0.14, 0]),
        ], True, position=[px, py - 0.15, pz]),
        obj("Key Light", [{"type": "Light", "color": "#ffe7c2ff", "intensity": 1.3, "range": 9}],
            position=[px - 2.5, py + 4.0, pz - 2.5]),
        obj("Rim Light", [{"type": "Light", "color": "#7fb2ffff", "intensity": 1.1, "range": 9}],
            position=[px + 3.0, py + 2.5, pz + 3.5]),
    ]


SHOWROOM_SETTINGS = {
    "sunDirection": [-0.55, -0.75, 0.35],
    "sunColor": "#fff1e0", "sunIntensity": 0.95,
    "ambient": "#5a6880",
    "sky": {"top": "#070d18", "horizon": "#1d3150", "ground": "#0c121c"},
    "fogColor": "#1d3150", "fogDensity": 0.03,
    "shadows": True, "shadowDistance": 30,
}


def canvas(children, background=None):
    back = [obj("Background", [stretch(), image(background, "gradient", 0, False)])] if background else []
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720]}, stretch()], back + children)


def stat_panel(name, caption, value_name, value, anchor, pos, value_color=WHITE, rich=False, size=(260, 104)):
    return obj(name, [rect(anchor, None, pos, size), image(PANEL)], [
        label("Caption", caption, (0.5, 1), (0, -24), (size[0] - 20, 30), 20, MUTED),
        label(value_name, value, (0.5, 0), (0, 34), (size[0] - 20, 52), 36, value_color, 4, not rich, rich),
    ])


def main_menu():
    menu = "/Menu#ManiMenuManager"
    main_page = obj("MainPage", [stretch()], [
        obj("TitleBar", [rect((0, 1), (1, 1), (0, -60), (0, 120)), image("#0a1220cc", "gradient", 0, False)]),
        label("Title", "CITY DRIVE", (0.5, 1), (0, -52), (800, 80), 62, ACCENT, 4, True),
        label("Subtitle", "OPEN-WORLD DRIVING", (0.5, 1), (0, -100), (800, 30), 20, MUTED),
        stat_panel("ProgressPanel", "STORY", "Progress", "0/10", (0, 1), (170, -200), WHITE, True),
        stat_panel("DistancePanel", "DISTANCE", "TotalKm", "0.0 KM", (0, 1), (170, -320)),
        button("StartButton", "PLAY", (0.5, 0), (0, 110), (380, 104),
               [act(menu, "LevelChange", "ModeSelection")], ACCENT, 44),
        button("GarageButton", "GARAGE", (0.5, 0), (-320, 110), (220, 84),
               [act(menu, "LevelChange", "Garage")], BLUE, 30, WHITE),
        button("ProfileButton", "PROFILE", (0.5, 0), (320, 110), (220, 84),
               [act(menu, "OpenProfile")], BLUE, 30, WHITE),
        button("ExitButton", "EXIT", (1, 1), (-90, -60), (140, 64),
               [act(menu, "ExitWindowOpen")], RED, 26, WHITE),
    ])
    # The profile window leaves the podium in sight: the chosen car turns beside it.
    profile = obj("ProfileWindow", [stretch()], [
        obj("Panel", [rect((0, 0.5), None, (250, 0), (420, 600)), image(PANEL, "rounded", 24)], [
            label("Title", "PROFILE", (0.5, 1), (0, -50), (380, 60), 44, ACCENT, 4, True),
            label("Hint", "Your car, your city.", (0.5, 1), (0, -100), (380, 36), 22, MUTED),
            button("CloseButton", "CLOSE", (0.5, 0), (0, 70), (260, 84), [act(menu, "CloseProfile")], ACCENT, 30),
        ]),
    ], active=False)
    exit_window = obj("ExitWindow", [stretch(), image("#000000aa", "white", 0)], [
        obj("Panel", [rect((0.5, 0.5), None, (0, 0), (620, 320)), image("#16263dff", "rounded", 24)], [
            label("Question", "Leave the city?", (0.5, 1), (0, -80), (560, 60), 40, WHITE, 4, True),
            button("YesButton", "QUIT", (0.5, 0), (-140, 70), (220, 84), [act("/Menu#ExitConfirm", "Quit")], RED, 30,
                   WHITE),
            button("NoButton", "STAY", (0.5, 0), (140, 70), (220, 84), [act(menu, "ExWindowClose")], GREEN, 30,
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
    # Both car holders stand on the one podium and turn in step, so the car looks the same
    # whichever holder shows it.
    return {"scene": "MainMenu", "settings": SHOWROOM_SETTINGS, "objects": [
        canvas([main_page, profile, exit_window]),
        obj("Menu", [audio_source(), manager, {"type": "ExitConfirm"}]),
        obj("ButtonSound", [audio_source(), sound]),
    ] + showroom((-0.9, 2.7, -11.5), (-0.9, 0.5, 0), 34, sound_event="MainMenuSoundEvent") + [
        car_holder("Cars", 0, 0, 0),
        car_holder("ProfileCars", 0, 0, 0),
    ]}


def totals(prefix):
    return [stat_panel(prefix + "Distance", "DISTANCE", "Value", "0.0 KM", (0, 1), (170, -72)),
            stat_panel(prefix + "Money", "MONEY", "Value", "0", (1, 1), (-170, -72), ACCENT)]


def mode_selection():
    manager = "/Manager#ModeSelectionManager"
    loader = "/Manager#LoadingScreenManager"
    click = [act(manager, "PlaySound")]
    first = obj("FirstPanel", [stretch()], totals("First") + [
        label("Title", "THE CITY", (0.5, 1), (0, -64), (600, 80), 60, ACCENT, 4, True),
        label("Blurb", "Streets, ramps and ten stories to drive.", (0.5, 1), (0, -116), (600, 36), 22, MUTED),
        button("CityButton", "ENTER", (0.5, 0), (0, 110), (380, 104),
               click + [act(loader, "SeasonToModeSelection")], ACCENT, 44),
    ])

    def mode_button(name, caption, blurb, mode, x, color):
        return obj(name, [rect((0.5, 0.5), None, (x, -40), (320, 240)), image(color, "rounded", 26),
                          {"type": "Button", "onClick": click + [act(loader, "ModeSelection", mode),
                                                                 act(loader, "RemovegargeCar"),
                                                                 act(loader, "LevelChange", "City")]}],
                   [obj("Label", [rect((0.5, 0.5), None, (0, 30), (300, 60)), text(caption, 36, WHITE, 4, True)]),
                    obj("Blurb", [rect((0.5, 0.5), None, (0, -40), (280, 60)), text(blurb, 20, "#ffffffcc")])])

    mode = obj("ModePanel", [stretch(), image("#070d18cc", "white", 0, False)], totals("Mode") + [
        label("Title", "CHOOSE A MODE", (0.5, 1), (0, -170), (800, 70), 50, ACCENT, 4, True),
        mode_button("StoryButton", "STORY", "Ten missions", 1, -350, BLUE),
        mode_button("CheckpointButton", "CHECKPOINTS", "Beat the clock", 2, 0, GREEN),
        mode_button("FreeRideButton", "FREE RIDE", "No rules", 3, 350, RED),
        button("BackButton", "BACK", (0, 0), (110, 60), (160, 64), click + [act(manager, "LevelChange", "MainMenu")],
               PANEL, 26, WHITE),
    ], active=False)
    loading = obj("LoadingScreen", [stretch(), image(BG, "white", 0)], [
        label("Title", "CITY DRIVE", (0.5, 0.5), (0, 150), (800, 80), 62, ACCENT, 4, True),
        label("Caption", "LOADING THE CITY...", (0.5, 0.5), (0, 30), (800, 60), 34, WHITE, 4, True),
        obj("Bar", [rect((0.5, 0.5), None, (0, -50), (720, 30)), image("#ffffff22", "rounded", 15),
                    {"type": "Slider", "fillRect": "Fill"}], [
            obj("Fill", [rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), image(ACCENT, "rounded", 15, False)]),
        ]),
        label("Tip", "Tip: jumps off the ramps pay coins.", (0.5, 0), (0, 80), (900, 36), 22, MUTED),
        # Shown over the bar when the scene cannot be loaded: why, and the way back.
        obj("Error", [stretch(), image(BG, "white", 0)], [
            label("Title", "SOMETHING WENT WRONG", (0.5, 0.5), (0, 150), (900, 70), 48, RED, 4, True),
            label("Message", "", (0.5, 0.5), (0, 20), (1000, 160), 22, WHITE),
            button("BackButton", "BACK", (0.5, 0.5), (0, -140), (260, 80),
                   click + [act(loader, "BackFromLoadError")], ACCENT, 32),
        ], active=False),
    ], active=False)
    sel = {"type": "ModeSelectionManager", "audiosource": "/Manager",
           "totalKmTextCity": "/Canvas/FirstPanel/FirstDistance/Value",
           "totalMoneyCityText": "/Canvas/FirstPanel/FirstMoney/Value",
           "totalKmTextMode": "/Canvas/ModePanel/ModeDistance/Value",
           "totalMoneyModeText": "/Canvas/ModePanel/ModeMoney/Value"}
    with_clip(sel, "audioClip", "click")
    garage_car = car_holder("GarageCar", 0, 0, 0, 14)
    return {"scene": "ModeSelection", "settings": SHOWROOM_SETTINGS, "objects": [
        canvas([first, mode, loading]),
        obj("Manager", [audio_source(), sel,
                        {"type": "LoadingScreenManager", "loadingSreenObj": "/Canvas/LoadingScreen",
                         "slider": "/Canvas/LoadingScreen/Bar", "gargeCar": "/GarageCar",
                         "seasonScreen": "/Canvas/FirstPanel", "modeScreen": "/Canvas/ModePanel",
                         "errorPanel": "/Canvas/LoadingScreen/Error",
                         "errorText": "/Canvas/LoadingScreen/Error/Message#Text"}]),
    ] + showroom((0, 3.0, -12.5), (0, 1.0, 0), 34, sound_event="SelectionModeSoundEvent") + [garage_car]}


def garage():
    back = [act("/GarageManager#GrageManager", "LevelChange", "MainMenu")]
    return {"scene": "Garage", "settings": SHOWROOM_SETTINGS, "objects": [
        canvas([
            obj("TitleBar", [rect((0, 1), (1, 1), (0, -60), (0, 120)), image("#0a1220cc", "gradient", 0, False)]),
            label("Title", "GARAGE", (0.5, 1), (0, -60), (800, 80), 60, ACCENT, 4, True),
            stat_panel("DistancePanel", "DISTANCE", "TotalKm", "0.0 KM", (0, 1), (170, -200)),
            stat_panel("MoneyPanel", "MONEY", "TotalMoney", "0", (1, 1), (-170, -200), ACCENT),
            button("BackButton", "BACK", (0, 0), (110, 60), (160, 64), back, PANEL, 26, WHITE),
            button("DriveButton", "DRIVE", (0.5, 0), (0, 110), (380, 104),
                   [act("/GarageManager#GrageManager", "LevelChange", "ModeSelection")], ACCENT, 44),
        ]),
        obj("GarageManager", [{"type": "GrageManager"}]),
    ] + showroom((0, 2.0, -8.0), (0, 0.45, 0)) + [car_holder("Cars", 0, 0, 0)]}


def documents():
    """{path below the repository: document} of every file this generator writes."""
    return {os.path.join("assets", "scenes", name + ".json"): doc
            for name, doc in (("MainMenu", main_menu()), ("ModeSelection", mode_selection()), ("Garage", garage()))}


def file_text(doc):
    return json.dumps(doc, indent=1) + "\n"


def main(types):
    docs = documents()
    types.check_files(docs)
    os.makedirs(SCENES, exist_ok=True)
    for rel, doc in docs.items():
        with open(os.path.join(ROOT, rel), "w") as f:
            f.write(file_text(doc))


if __name__ == "__main__":
    registry.run_checked(main)
