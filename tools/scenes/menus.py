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
PANEL_SOLID = "#16263dff"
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


# The ad units of each menu scene at the mobile ads network, and its banner form: `isOnTop`
# puts the small banner at (2, 50) from the top-left, else a full-width strip at the bottom.
# The debug panel (`isDebug`) is off; a session switches it on with `ad-panel on`.
AD_UNITS = {
    "MainMenu": True,  # the top-left corner above the story panel is free
    "ModeSelection": False,
    "Garage": False,  # the small banner would cover the distance panel at the top-left
}


def ad_manager(scene):
    unit = "citydrive-house/%s/" % scene
    return obj("AdMob", [{"type": "AdMobManager", "bannerAdId": unit + "banner", "interstitialAdId": unit + "interstitial",
                          "rewardVideoAdId": unit + "rewarded-video", "isDebug": False, "isOnTop": AD_UNITS[scene]}])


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
        button("WorldButton", "WORLD RANKING", (1, 1), (-170, -200), (260, 74),
               [act(WORLD, "ShowLeaderBoad"), act(WORLD, "ShowLeaderBoadCalculation")], BLUE, 24, WHITE),
        button("DailyButton", "DAILY REWARD", (1, 1), (-170, -290), (260, 74),
               [act("/Canvas/DailyWindow", "SetActive", True)], GREEN, 24, WHITE),
    ])
    # The profile window leaves the podium in sight: the chosen car turns beside it.
    profile_rows = []
    for n, (name, caption, value) in enumerate((("Progress", "STORY", "0/10"), ("TotalKm", "DISTANCE", "0.0 KM"),
                                                 ("BestTime", "BEST RACE TIME", "0"), ("Money", "MONEY", "0 $"))):
        y = -210 - n * 74
        profile_rows += [label(name + "Caption", caption, (0.5, 1), (-80, y), (200, 40), 22, MUTED, 3),
                         obj(name, [rect((0.5, 1), None, (100, y), (160, 44)), text(value, 30, WHITE, 5, False, True)])]
    profile_manager = {"type": "ProfileManager", "totalkm": "Panel/TotalKm#RichText",
                       "bestTime": "Panel/BestTime#RichText", "money": "Panel/Money#RichText",
                       "gamePrograss": "Panel/Progress#RichText", "nameText": "Panel/Name#Text"}
    profile = obj("ProfileWindow", [stretch(), profile_manager], [
        obj("Panel", [rect((0, 0.5), None, (250, 0), (420, 620)), image(PANEL, "rounded", 24)], [
            label("Title", "PROFILE", (0.5, 1), (0, -50), (380, 60), 44, ACCENT, 4, True),
            label("NameCaption", "YOUR NAME IN THE WORLD RANKING", (0.5, 1), (0, -104), (380, 30), 18, MUTED),
            obj("Name", [rect((0.5, 1), None, (0, -142), (380, 48)), text("", 36, WHITE, 4, True)]),
        ] + profile_rows + [
            button("CloseButton", "CLOSE", (0.5, 0), (0, 64), (260, 80), [act(menu, "CloseProfile")], ACCENT, 30),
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
        # The package's rewards first: the panel and the listener find it as they wake.
        obj("DailyRewards", [daily_rewards()]),
        obj("Leaderboard", [{"type": "HostedLeaderboard", "refreshSeconds": 60}]),
        canvas([main_page, profile, world_window(), no_network_window(), daily_window(), exit_window]),
        obj("Menu", [audio_source(), manager, {"type": "ExitConfirm"}, world_ranking()]),
        obj("RewardListener", [{"type": "DailyRewardIntigration"}]),
        obj("ButtonSound", [audio_source(), sound]),
        ad_manager("MainMenu"),
    ] + showroom((-0.9, 2.7, -11.5), (-0.9, 0.5, 0), 34, sound_event="MainMenuSoundEvent") + [
        car_holder("Cars", 0, 0, 0),
        car_holder("ProfileCars", 0, 0, 0),
    ]}


WORLD = "/Menu#WorldWideLeaderboard"
RANK_ROWS = 5
# The rewards of the seven days, in day order: (amount, unit).
DAILY = [(100, "Coins"), (200, "Coins"), (300, "Coins"), (400, "Coins"), (500, "Coins"), (750, "Coins"),
         (1500, "Coins")]


def modal(name, size, children, active=False):
    return obj(name, [stretch(), image("#000000aa", "white", 0)], [
        obj("Panel", [rect((0.5, 0.5), None, (0, 0), size), image("#16263dff", "rounded", 24)], children),
    ], active=active)


def world_ranking():
    rows = "/Canvas/WorldWindow/Panel/Row%d"
    return {"type": "WorldWideLeaderboard", "dl": "/Leaderboard#HostedLeaderboard",
            "gobalName": [(rows % (r + 1)) + "/Name#Text" for r in range(RANK_ROWS)],
            "nameBackground": [(rows % (r + 1)) + "#Image" for r in range(RANK_ROWS)],
            "gobalRankingText": "/Canvas/WorldWindow/Panel/Rank#Text",
            "gobalWindow": "/Canvas/WorldWindow", "ConnectionErrorPart2Gobal": "/Canvas/NoNetworkWindow"}


def world_window():
    kids = [label("Title", "WORLD RANKING", (0.5, 1), (0, -50), (640, 60), 42, ACCENT, 4, True),
            label("Header", "TOP FIVE", (0.5, 1), (0, -100), (600, 30), 20, MUTED)]
    for r in range(RANK_ROWS):
        kids.append(obj("Row%d" % (r + 1), [rect((0.5, 1), None, (0, -150 - r * 52), (600, 46)),
                                             image("#00000067", "rounded", 10, False)], [
            label("Place", str(r + 1), (0, 0.5), (26, 0), (40, 40), 24, ACCENT, 4, True),
            obj("Name", [rect((0, 0), (1, 1), (34, 0), (-80, 0)), text("---", 24, WHITE, 3)]),
        ]))
    kids += [obj("Rank", [rect((0.5, 0), None, (0, 124), (640, 40)), text("", 24, WHITE, 4, True)]),
             button("CloseButton", "CLOSE", (0.5, 0), (0, 56), (240, 68),
                    [act("/Canvas/WorldWindow", "SetActive", False)], ACCENT, 26)]
    return modal("WorldWindow", (680, 560), kids)


def no_network_window():
    return modal("NoNetworkWindow", (620, 300), [
        label("Title", "NO CONNECTION", (0.5, 1), (0, -56), (560, 56), 38, RED, 4, True),
        label("Line", "The world ranking needs the internet.", (0.5, 1), (0, -118), (560, 36), 24, WHITE),
        label("Line2", "Check your connection and try again.", (0.5, 1), (0, -156), (560, 36), 22, MUTED),
        button("OkButton", "OK", (0.5, 0), (0, 52), (220, 64), [act("/Canvas/NoNetworkWindow", "SetActive", False)],
               ACCENT, 26),
    ])


def daily_rewards():
    return {"type": "DailyRewards", "hoursBetweenClaims": 24, "resetWhenMissed": True,
            "rewards": [{"unit": unit, "amount": amount, "picture": "coin"} for amount, unit in DAILY]}


def daily_window():
    """The package's reward panel as the game changes it (a claim pays its money): a tile per
    day, the claim button, when the next reward comes, and the reward pop-up."""
    panel = "/Canvas/DailyWindow/Panel/"
    tiles = []
    for d in range(len(DAILY)):
        x = -330 + d * 110
        tiles.append(obj("Day%d" % (d + 1), [rect((0.5, 0.5), None, (x, 30), (100, 150)),
                                              image("#ffffff14", "rounded", 14, False)], [
            obj("Picture", [rect((0.5, 1), None, (0, -48), (56, 56)), image(WHITE, "coin", 0, False)]),
            obj("Text", [rect((0.5, 0), None, (0, 34), (96, 56)), text("DAY %d" % (d + 1), 16, WHITE, 4, True)]),
            obj("Claimed", [rect((0.5, 0.5), None, (0, 0), (100, 150)), image("#000000a0", "rounded", 14, False)], [
                obj("Check", [rect((0.5, 0.5), None, (0, 14), (64, 64)), image("#2fb36bff", "check", 0, False)]),
            ], active=False),
        ]))
    popup = obj("Popup", [stretch(), image("#000000aa", "white", 0)], [
        obj("Box", [rect((0.5, 0.5), None, (0, 0), (480, 300)), image("#203552ff", "rounded", 24)], [
            obj("Picture", [rect((0.5, 1), None, (0, -80), (100, 100)), image(WHITE, "coin", 0, False)]),
            obj("Text", [rect((0.5, 0.5), None, (0, -20), (440, 50)), text("", 32, ACCENT, 4, True)]),
            button("OkButton", "GREAT!", (0.5, 0), (0, 52), (220, 64), [act("/Canvas/DailyWindow#DailyRewardCreditPanel",
                                                                           "ClosePopup")], GREEN, 26, WHITE),
        ]),
    ], active=False)
    comp = {"type": "DailyRewardCreditPanel",
            "dayTexts": [panel + "Day%d/Text#Text" % (d + 1) for d in range(len(DAILY))],
            "dayPictures": [panel + "Day%d/Picture#Image" % (d + 1) for d in range(len(DAILY))],
            "dayClaimed": [panel + "Day%d/Claimed" % (d + 1) for d in range(len(DAILY))],
            "dayHighlights": [panel + "Day%d#Image" % (d + 1) for d in range(len(DAILY))],
            "highlightColor": BLUE, "tileColor": "#ffffff14",
            "claimButton": panel + "ClaimButton#Button", "timerText": panel + "Timer#Text",
            "rewardPopup": "/Canvas/DailyWindow/Popup", "rewardImage": "/Canvas/DailyWindow/Popup/Box/Picture#Image",
            "rewardText": "/Canvas/DailyWindow/Popup/Box/Text#Text"}
    window = modal("DailyWindow", (840, 500), [
        label("Title", "DAILY REWARD", (0.5, 1), (0, -50), (760, 60), 44, ACCENT, 4, True),
        label("Hint", "Come back every day: the seventh day pays the most.", (0.5, 1), (0, -98), (760, 30), 20, MUTED),
    ] + tiles + [
        obj("Timer", [rect((0.5, 0), None, (0, 150), (760, 36)), text("", 24, WHITE, 4, True)]),
        button("ClaimButton", "CLAIM", (0.5, 0), (-140, 66), (240, 74),
               [act("/Canvas/DailyWindow#DailyRewardCreditPanel", "Claim")], GREEN, 30, WHITE),
        button("CloseButton", "CLOSE", (0.5, 0), (140, 66), (240, 74), [act("/Canvas/DailyWindow", "SetActive", False)],
               ACCENT, 30),
    ])
    window["components"].append(comp)
    window["children"].append(popup)
    return window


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
        ad_manager("ModeSelection"),
    ] + showroom((0, 3.0, -12.5), (0, 1.0, 0), 34, sound_event="SelectionModeSoundEvent") + [garage_car]}


CAR_NAMES = ["COMPACT", "COUPE", "SEDAN", "MUSCLE", "SUPER"]
CAR_SPRITES = ["car_compact", "car_coupe", "car_sedan", "car_muscle", "car_super"]
STAT_NAMES = ["TOP SPEED", "ACCELERATION", "HANDLING", "BRAKING"]


def garage():
    """The showroom: the chosen car on the podium, left and right through the cars, a button
    per car (its picture, name, and its price under a lock while it is locked), the stat bars,
    the purchase window, the money and distance, back and drive."""
    gm = "/GarageManager#GrageManager"
    car_buttons = []
    for i in range(NUM_CARS):
        x = -440 + i * 220
        car_buttons.append(obj("Car%dButton" % i, [rect((0.5, 0), None, (x, 190), (200, 120)),
                                                    image(PANEL, "rounded", 16),
                                                    {"type": "Button", "onClick": [act(gm, "CarChange", i)]}], [
            # The highlight: white for the chosen car, clear for the others (set by the garage).
            obj("Highlight", [stretch(), image("#ffffff00", "rounded", 16, False)], [
                obj("Inner", [rect((0, 0), (1, 1), (0, 0), (-8, -8)), image(PANEL_SOLID, "rounded", 13, False)]),
            ]),
            obj("Picture", [rect((0.5, 1), None, (0, -42), (120, 72)), image(WHITE, CAR_SPRITES[i], 0, False)]),
            label("Name", CAR_NAMES[i], (0.5, 0), (0, 34), (190, 28), 20, WHITE, 4, True),
            label("Owned", "OWNED", (0.5, 0), (0, 12), (190, 22), 16, GREEN),
            # While locked: the picture dimmed under a lock, and the price where "OWNED" shows.
            obj("Lock", [rect((0, 0), (1, 1), (0, 0), (0, 0))], [
                obj("Shade", [rect((0.5, 1), None, (0, -42), (150, 76)), image("#070d18b0", "rounded", 12, False)]),
                obj("Icon", [rect((0.5, 1), None, (0, -42), (40, 40)), image(WHITE, "lock", 0, False)]),
                obj("PriceStrip", [rect((0.5, 0), None, (0, 13), (180, 24)), image(PANEL_SOLID, "white", 0, False)], [
                    label("Price", "%d $" % (i * 3000), (0.5, 0.5), (0, 0), (180, 24), 18, ACCENT, 4, True),
                ]),
            ], active=i != 0),
        ]))
    bars = []
    for b, name in enumerate(STAT_NAMES):
        y = -90 - b * 62
        bars += [label("Stat%dCaption" % b, name, (0, 1), (150, y + 16), (250, 26), 18, MUTED, 3),
                 obj("Stat%d" % b, [rect((0, 1), None, (150, y - 12), (250, 16)), image("#ffffff22", "rounded", 8, False)], [
                     obj("Fill", [stretch(), {"type": "Image", "color": ACCENT, "sprite": "rounded", "cornerRadius": 8,
                                             "raycastTarget": False, "fillMethod": 1, "fillAmount": 0}]),
                 ])]
    stats = obj("StatsPanel", [rect((1, 0.5), None, (-175, 60), (300, 310)), image(PANEL, "rounded", 20)], [
        label("Title", "STATS", (0.5, 1), (0, -34), (280, 40), 26, ACCENT, 4, True)] + bars)
    buy = obj("BuyCarWindow", [stretch(), image("#000000aa", "white", 0)], [
        obj("Panel", [rect((0.5, 0.5), None, (0, 20), (560, 420)), image(PANEL_SOLID, "rounded", 24)], [
            label("Title", "LOCKED CAR", (0.5, 1), (0, -46), (500, 56), 38, ACCENT, 4, True),
            obj("Picture", [rect((0.5, 1), None, (0, -150), (260, 156)), image(WHITE, CAR_SPRITES[1], 0, False)]),
            label("PriceCaption", "PRICE", (0.5, 0), (-80, 150), (140, 40), 24, MUTED, 5),
            obj("Price", [rect((0.5, 0), None, (100, 150), (180, 48)), text("3000", 38, WHITE, 3, True)]),
            button("BuyButton", "BUY", (0.5, 0), (-120, 60), (220, 72), [act(gm, "UnlockCar")], GREEN, 30, WHITE),
            button("CloseButton", "CLOSE", (0.5, 0), (120, 60), (220, 72),
                   [act("/Canvas/BuyCarWindow", "SetActive", False)], ACCENT, 30),
        ]),
    ], active=False)
    manager = {"type": "GrageManager", "cars": "/Cars", "audioSource": "/GarageManager#AudioSource",
               "highLighter": ["/Canvas/Car%dButton/Highlight#Image" % i for i in range(NUM_CARS)],
               "carStat": ["/Canvas/StatsPanel/Stat%d/Fill#Image" % b for b in range(4)],
               "totalKmText": "/Canvas/DistancePanel/TotalKm#Text", "totalMoneyText": "/Canvas/MoneyPanel/TotalMoney#Text",
               "BuyCarWindow": "/Canvas/BuyCarWindow", "carCostText": "/Canvas/BuyCarWindow/Panel/Price#Text",
               "carSprite": CAR_SPRITES, "carImage": "/Canvas/BuyCarWindow/Panel/Picture#Image",
               "carlock": ["/Canvas/Car%dButton/Lock" % i for i in range(NUM_CARS)]}
    for field, name in (("audioClip", "whoosh"), ("audioClip1", "reward"), ("selectCar", "click"),
                        ("notselectCar", "mission_failed")):
        with_clip(manager, field, name)
    back = [act(gm, "LevelChange", "MainMenu")]
    return {"scene": "Garage", "settings": SHOWROOM_SETTINGS, "objects": [
        canvas([
            obj("TitleBar", [rect((0, 1), (1, 1), (0, -60), (0, 120)), image("#0a1220cc", "gradient", 0, False)]),
            label("Title", "GARAGE", (0.5, 1), (0, -60), (800, 80), 60, ACCENT, 4, True),
            stat_panel("DistancePanel", "DISTANCE", "TotalKm", "0.0 KM", (0, 1), (170, -72)),
            stat_panel("MoneyPanel", "MONEY", "TotalMoney", "0", (1, 1), (-170, -72), ACCENT),
            button("PreviousButton", "\u25c0", (0, 0.5), (110, 80), (96, 96), [act(gm, "PreviousCar")], PANEL, 44,
                   WHITE),
            button("NextButton", "\u25b6", (0.5, 0.5), (260, 80), (96, 96), [act(gm, "NextCar")], PANEL, 44, WHITE),
            stats,
        ] + car_buttons + [
            button("BackButton", "BACK", (0, 0), (110, 60), (160, 64), back, PANEL, 26, WHITE),
            button("DriveButton", "DRIVE", (1, 0), (-150, 60), (240, 76),
                   [act(gm, "LevelChange", "ModeSelection")], ACCENT, 36),
            buy,
        ]),
        obj("GarageManager", [audio_source(), manager]),
        ad_manager("Garage"),
    # The camera looks past the podium's right, so the car stands left of the stats.
    ] + showroom((1.6, 2.3, -9.6), (1.6, 0.45, 0)) + [car_holder("Cars", 0, 0, 0)]}


def documents():
    """{path below the repository: document} of every file this generator writes."""
    return {os.path.join("assets", "scenes", name + ".json"): doc
            for name, doc in (("MainMenu", main_menu()), ("ModeSelection", mode_selection()), ("Garage", garage()))}


def file_text(doc):
    return json.dumps(doc, indent=1) + "\n"


def main(types):
    docs = documents()
    types.check_files(docs)
    registry.write_files(docs, file_text)


if __name__ == "__main__":
    registry.run_checked(main)
