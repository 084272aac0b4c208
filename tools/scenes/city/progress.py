"""The City's progress layer: the gameplay screen (the car's readouts, the pause and settings
windows, the leaderboard panel, the minimap), the on-screen driving controls in both steering
styles, the road coins with their count-up label, the jump counter on the car with its label
and best-jump window, the car telemetry the screen reads and the leaderboard client.

Component fields are the game's own (citydrive --dump-types). The interface pieces keep the
paths the rest of the City refers to: /Canvas/DriveUi is the car's HUD (the checkpoint race
and vehicle entry show and hide it), /Canvas/GameControls the driving controls.
"""
import os
import sys

from . import characters as CH
from . import controls as C
from . import drive as D
from . import roads as R
from .world import o

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import menus as UI  # noqa: E402  (the menus' widget helpers, shared by every screen)
from menus import (obj, rect, stretch, image, text, label, button, act, clip,  # noqa: E402
                   PANEL, ACCENT, BLUE, GREEN, RED, WHITE, MUTED)

GPS = "/Canvas/GamePlay#GamePlayScreen"
SCREEN = "/Canvas/GamePlay"
HUD = "/Canvas/DriveUi"
CONTROLS = "/Canvas/GameControls"
CONTROL_FILL = C.CONTROL_FILL
DIM = "#000000a0"
PANEL_SOLID = "#16263dff"
QUALITY_CHOSEN = "#2473b5ff"  # red 36, green 115, blue 181 (the gameplay screen's chosen colour)
QUALITY_OTHER = "#808080ff"
ROWS = 5


# ---------------------------------------------------------------------------- the car's HUD

def drive_ui():
    """Speed, gear and the trip's distance, low in the middle of the screen, between the
    thumbs' controls; on the left under the pause button, the upright button (every car's
    CarRotation answers it) and, in story mode, the car's distance from home."""
    panel = obj("SpeedPanel", [rect((0.5, 0), None, (0, 72), (330, 128)), image(PANEL, "rounded", 22)], [
        obj("Speed", [rect((0.5, 1), None, (-40, -46), (200, 78)), text("    0", 64, WHITE, 5, True)]),
        label("Unit", "KM/H", (0.5, 1), (102, -58), (80, 30), 22, MUTED, 3),
        obj("Direction", [rect((0.5, 1), None, (112, -30), (40, 34)), text("N", 26, ACCENT, 4, False, True)]),
        obj("Gear", [rect((0.5, 0), None, (-70, 24), (170, 34)), text("Gear :  0", 22, WHITE, 3, False, True)]),
        obj("Trip", [rect((0.5, 0), None, (72, 24), (90, 34)), text("0.0", 24, ACCENT, 5, False, True)]),
        label("TripUnit", "KM", (0.5, 0), (135, 24), (40, 34), 18, MUTED, 3),
    ])
    upright = button("RotaionButton", "UPRIGHT", (0, 1), (110, -236), (180, 56), [], PANEL, 22, WHITE)
    # Story mode's (the gameplay screen shows it with the mode's objects): on a dark pill with
    # the home sign, readable over pavement and sky.
    home = obj("HomeDistance", [rect((0, 1), None, (110, -292), (180, 44)), image(CONTROL_FILL, "rounded", 22, False),
                                text("", 24, WHITE, 4, False, True)], [
        obj("Icon", [rect((0, 0.5), None, (26, 0), (28, 28)), image("#2fb36bff", "home", 0, False)]),
    ], active=False)
    return obj("DriveUi", [C.safe_area()], [panel, upright, home])


def pedal(name, caption, anchor, pos, size, axis, value, font):
    return C.round_control(name, size, anchor, pos, [{"type": "OnScreenControl", "axis": axis, "axisValue": value}],
                           caption, font=font)


def touch_controls():
    """Steering under the left thumb (arrow buttons, or a wheel when chosen in the settings),
    brake and throttle under the right one, each holding its axis while touched, and the button
    that gets out of the car (where the bikes' get-off button is). Shown while in the car."""
    arrows = obj("ArrowSet", [stretch()], [
        pedal("Left", "\u25c0", (0, 0), (92, 70), 124, "Horizontal", -1, 46),
        pedal("Right", "\u25b6", (0, 0), (236, 70), 124, "Horizontal", 1, 46),
    ])
    wheel = obj("WheelSet", [stretch()], [
        obj("Wheel", [rect((0, 0), None, (170, 112), (210, 210)), image(CONTROL_FILL, "circle", 0, True),
                      {"type": "OnScreenSteeringWheel", "axis": "Horizontal", "maxAngle": 135,
                       "returnSpeed": 540, "wheel": CONTROLS + "/WheelSet/Wheel/Picture"}], [
            obj("Picture", [stretch(), image(WHITE, "wheel", 0, False)]),
        ]),
    ], active=False)
    return obj("GameControls", [C.safe_area()], [
        arrows, wheel,
        pedal("Brake", "BRAKE", (1, 0), (-262, 90), 124, "Vertical", -1, 22),
        pedal("Throttle", "GAS", (1, 0), (-104, 145), 150, "Vertical", 1, 30),
        button("GetOutButton", "GET OUT", (1, 1), (-120, -150), (200, 64), [act(CH.SYSTEM, "SitOutButton")],
               PANEL, 24, WHITE),
    ], active=False)


# ---------------------------------------------------------------------------- the gameplay screen

def icon_button(name, icon, anchor, pos, size, actions):
    return C.round_control(name, size, anchor, pos, [{"type": "Button", "onClick": actions}], icon=icon)


def modal(name, panel_size, children, active=False):
    """A window over a dimmed screen (the dim takes the clicks that miss the panel)."""
    return obj(name, [stretch(), image(DIM, "white", 0)], [
        obj("Panel", [rect((0.5, 0.5), None, (0, 0), panel_size), image(PANEL_SOLID, "rounded", 24)], children),
    ], active=active)


def pause_window():
    b = [("ResumeButton", "RESUME", [act(GPS, "ClosePauseWindow")], GREEN),
         ("RestartButton", "RESTART", [act(GPS, "RestartGame")], BLUE),
         ("SettingsButton", "SETTINGS", [act(GPS, "OpenSettingWindow")], BLUE),
         ("RankingButton", "WORLD RANKING", [act(GPS, "ShowLeaderBoad")], BLUE),
         ("MenuButton", "MAIN MENU", [act(GPS, "GoToMainMenu")], RED)]
    kids = [label("Title", "PAUSED", (0.5, 1), (0, -52), (500, 60), 46, ACCENT, 4, True)]
    for n, (name, caption, actions, colour) in enumerate(b):
        kids.append(button(name, caption, (0.5, 1), (0, -130 - n * 76), (380, 64), actions, colour, 26, WHITE))
    return modal("PauseWindow", (520, 540), kids)


def settings_window():
    kids = [label("Title", "SETTINGS", (0.5, 1), (0, -50), (640, 60), 44, ACCENT, 4, True),
            label("GraphicsCaption", "GRAPHICS", (0.5, 1), (0, -112), (640, 32), 22, MUTED)]
    for n, caption in enumerate(["LOW", "MEDIUM", "HIGH", "ULTRA"]):
        colour = QUALITY_CHOSEN if n == 1 else QUALITY_OTHER  # the screen colours the level in use at start
        kids.append(button("Quality%d" % n, caption, (0.5, 1), (-225 + n * 150, -165), (136, 60),
                           [act(GPS, "Quailtys", n)], colour, 22, WHITE))
    kids.append(label("SteeringCaption", "STEERING", (0.5, 1), (0, -235), (640, 32), 22, MUTED))
    for name, icon, op, x, caption in (("ArrowsButton", "steer_arrows_on", "CarStreeingToArrow", -90, "ARROWS"),
                                       ("WheelButton", "steer_wheel", "CarArrowToStreeing", 90, "WHEEL")):
        kids.append(obj(name, [rect((0.5, 1), None, (x, -310), (96, 96)), image(WHITE, icon, 0, True),
                               {"type": "Button", "onClick": [act(GPS, op)]}], [
            label("Caption", caption, (0.5, 0), (0, -20), (160, 28), 18, WHITE),
        ]))
    kids.append(button("CloseButton", "CLOSE", (0.5, 0), (0, 56), (260, 70), [act(GPS, "CloseSettingWindow")],
                       ACCENT, 28))
    return modal("SettingsWindow", (680, 500), kids)


def leaderboard_window():
    close = [act(SCREEN + "/LeaderboardWindow", "SetActive", False)]
    kids = [label("Title", "WORLD RANKING", (0.5, 1), (0, -46), (600, 56), 38, ACCENT, 4, True),
            obj("Header", [rect((0.5, 1), None, (0, -100), (560, 34)), text("Name              Minutes", 22, MUTED, 3)])]
    for r in range(ROWS):
        kids.append(obj("Row%d" % (r + 1), [rect((0.5, 1), None, (0, -146 - r * 44), (560, 40)),
                                             image("#00000067", "rounded", 8, False)], [
            obj("Name", [rect((0, 0), (1, 1), (8, 0), (-16, 0)), text("---", 22, WHITE, 3)]),
        ]))
    kids.append(button("CloseButton", "CLOSE", (0.5, 0), (0, 52), (240, 64), close, ACCENT, 26))
    return modal("LeaderboardWindow", (620, 480), kids)


def no_network_window():
    close = [act(SCREEN + "/NoNetworkWindow", "SetActive", False)]
    return modal("NoNetworkWindow", (620, 300), [
        label("Title", "NO CONNECTION", (0.5, 1), (0, -56), (560, 56), 38, RED, 4, True),
        label("Line", "The world ranking needs the internet.", (0.5, 1), (0, -118), (560, 36), 24, WHITE),
        label("Line2", "Check your connection and try again.", (0.5, 1), (0, -156), (560, 36), 22, MUTED),
        button("OkButton", "OK", (0.5, 0), (0, 52), (220, 64), close, ACCENT, 26),
    ])


def minimap():
    """The map in the top-right corner, under the mission clock: the roads drawn from the
    scene's road pieces at start, the player's arrow in the middle, the shown checkpoint and
    home. The frame masks the road layer as it moves."""
    size = 220
    markers = [
        obj("Home", [rect((0.5, 0.5), None, (0, 0), (26, 26)), image("#2fb36bff", "home", 0, False)]),
        obj("Checkpoint", [rect((0.5, 0.5), None, (0, 0), (20, 20)), image("#00e0ffff", "circle", 0, False)], [
            obj("Ring", [rect((0.5, 0.5), None, (0, 0), (30, 30)), image("#00e0ffff", "ring", 0, False)]),
        ], active=False),
        obj("Player", [rect((0.5, 0.5), None, (0, 0), (30, 30)), image(ACCENT, "arrow", 0, False)]),
    ]
    window = obj("Window", [rect((0.5, 0.5), None, (0, 0), (size - 12, size - 12)), image("#2b3440e6", "white", 0, False),
                            {"type": "RectMask"}],
                 [obj("Roads", [rect((0.5, 0.5), None, (0, 0), (0, 0))])] + markers)
    # It centres on whoever the player moves, told by which camera is on (the game's own lookup).
    mapc = {"type": "Minimap", "roads": "/Roads", "content": "Window/Roads", "home": "/HomeArea/House",
            "playerMarker": "Window/Player", "checkpointMarker": "Window/Checkpoint", "homeMarker": "Window/Home",
            "unitsPerMetre": 0.6, "roadColor": "#c9ced6ff", "markerMargin": 14}
    # Under the mission clock and the get-out buttons.
    return obj("Minimap", [rect((1, 1), None, (-140, -310), (size, size)), image("#0d1624e6", "rounded", 14, False),
                           mapc], [window])


def screen_ui():
    """The gameplay screen's own part of the interface: its buttons, the best-time tab of the
    checkpoint race, the minimap, the coin and jump labels, and its windows (last: on top)."""
    best = obj("BestTimeTab", [rect((0, 1), None, (250, -60), (200, 70)), image(PANEL, "rounded", 16)], [
        label("Caption", "BEST", (0, 0.5), (40, 0), (70, 40), 20, MUTED),
        obj("Value", [rect((0, 0.5), None, (130, 0), (110, 50)), text("0", 30, ACCENT, 3, False, True)]),
    ], active=False)
    # The coin count-up under the pause button, the jump count under the mission counter: each on
    # a dark pill, so that they read over sky and buildings alike.
    coin_label = obj("CoinMoney", [rect((0, 1), None, (175, -170), (230, 70)), image(CONTROL_FILL, "rounded", 35, False),
                                   text("0+", 46, ACCENT, 4, True)], [
        obj("Coin", [rect((0, 0.5), None, (36, 0), (50, 50)), image(WHITE, "coin", 0, False)]),
    ], active=False)
    jump_label = obj("JumpLabel", [rect((0.5, 1), None, (0, -150), (360, 64)), image(CONTROL_FILL, "rounded", 32, False),
                                   text("Jump 80+", 42, WHITE, 4, False, True)], active=False)
    best_jump = obj("BestJumpWindow", [rect((0.5, 0.5), None, (0, 60), (520, 200)), image(PANEL, "rounded", 24),
                                       {"type": "BestJumpWindow"}], [
        obj("Star", [rect((0.5, 1), None, (0, -8), (90, 90)), image(ACCENT, "star", 0, False)]),
        label("Title", "BEST JUMP!", (0.5, 0), (0, 62), (480, 64), 52, ACCENT, 4, True),
        label("Line", "A long one. Keep flying!", (0.5, 0), (0, 24), (480, 34), 22, WHITE),
    ], active=False)
    buttons = [icon_button("PauseButton", "pause", (0, 1), (70, -64), 84, [act(GPS, "OpenPauseWindow")])]
    comps = [stretch(), {"type": "AudioSource"}, screen_fields()]
    # The windows opened from the pause window come after it: drawn over it.
    return obj("GamePlay", comps, buttons + [best, minimap(), coin_label, jump_label, best_jump, pause_window(),
                                            settings_window(), leaderboard_window(), no_network_window()])


def screen_fields(mode_objects=None):
    from . import missions as M
    modes = mode_objects or M.MODE_OBJECTS
    win = SCREEN + "/SettingsWindow/Panel/"
    board = SCREEN + "/LeaderboardWindow/Panel/"
    f = {"type": "GamePlayScreen",
         "gearDirection": HUD + "/SpeedPanel/Direction#RichText", "speed": HUD + "/SpeedPanel/Speed#Text",
         "vt": "/CarTelemetry#VehicleTelemetry", "gear": HUD + "/SpeedPanel/Gear#RichText",
         "totalKm": HUD + "/SpeedPanel/Trip#RichText",
         "settingWindown": SCREEN + "/SettingsWindow", "pauseWindown": SCREEN + "/PauseWindow",
         "mode1": modes[1], "mode2": modes[2], "mode3": modes[3],
         "dl": "/Leaderboard#HostedLeaderboard",
         "gobalName": [board + "Row%d/Name#Text" % (r + 1) for r in range(ROWS)],
         "gobalRankingTextHeader": board + "Header#Text",
         "gobalWindow": SCREEN + "/LeaderboardWindow", "ConnectionErrorPart2Gobal": SCREEN + "/NoNetworkWindow",
         "pointModeTimer": "/Race",
         "carArrowController": CONTROLS + "/ArrowSet", "carStreeingController": CONTROLS + "/WheelSet",
         "controllerButton_Sprite": ["steer_arrows", "steer_arrows_on"],
         "controllerStreeing_Sprite": ["steer_wheel", "steer_wheel_on"],
         "controllerButton": win + "ArrowsButton#Button", "controllerStreeing": win + "WheelButton#Button",
         "graphicsButtons": [win + "Quality%d" % n for n in range(4)],
         "audioSource": SCREEN + "#AudioSource",
         "homeIndicater": "/NavigationHome",
         "bestTimerTab": SCREEN + "/BestTimeTab", "bestTimerTextTab": SCREEN + "/BestTimeTab/Value#RichText"}
    f["click"] = clip("click")
    return f


# ---------------------------------------------------------------------------- the world side

def telemetry():
    """The readouts of the car being driven (the car switcher points them at the chosen car)."""
    return o("CarTelemetry", [{"type": "VehicleTelemetry", "target": "/PlayerCar#VehicleController"}])


def leaderboard():
    """The hosted leaderboard's client: it reads the board from the address in the settings."""
    return o("Leaderboard", [{"type": "HostedLeaderboard", "refreshSeconds": 60}])


def ground_sensor():
    """The jump counter's trigger under the car: it touches the road while the wheels do."""
    return o("GroundSensor", [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.1, 0], "size": [1.6, 0.5, 3.8]},
                              {"type": "GroundJumpPoints", "jumpTextPoint": SCREEN + "/JumpLabel#RichText",
                               "bestJumpWindow": SCREEN + "/BestJumpWindow"}])


def attach_to_car(objects):
    """Hooks the layer onto the City's cars among the scene's top-level objects: a ground sensor
    on every car the garage can choose, and the car switcher's shared telemetry, which it points
    at the chosen car, is the one the gameplay screen and the minimap read."""
    by_name = {ob.get("name"): ob for ob in objects}
    for name in D.CAR_NAMES:
        if name not in by_name:
            raise SystemExit("progress layer: no car named %s in the City" % name)
        by_name[name].setdefault("children", []).append(ground_sensor())
    switcher = [c for c in by_name.get("Vehicles", {}).get("components", []) if c.get("type") == "CityVehicleManager"]
    if len(switcher) != 1:
        raise SystemExit("progress layer: the City has no car switcher (CityVehicleManager on /Vehicles)")
    switcher[0]["sharedTelemetry"] = "/CarTelemetry#VehicleTelemetry"


COIN_VALUE = 10
# Coins stand along the kerb side of the lane, clear of the middle of the road where the
# autopilot (and most traffic) drives: the player steers for them.
KERB_OFFSET = 4.3


def coin(name, x, y, z, value=COIN_VALUE):
    return o(name, [{"type": "SphereCollider", "radius": 1.1, "center": [0, 0, 0], "isTrigger": True},
                    {"type": "AudioSource"},
                    {"type": "CoinSystemRoad", "checkpointSound": clip("coin"), "moneyPower": value,
                     "checkPointMoney": SCREEN + "/CoinMoney#Text"}], [
        o("Model", [{"type": "CoinRotate"}], [
            o("Disc", [{"type": "MeshRenderer", "mesh": "cylinder", "size": [1.1, 0.16, 1.1], "color": "#ffc21aff",
                        "emissionColor": "#5a3c00ff", "castShadows": False}], rotation=[90, 0, 0]),
        ]),
    ], position=(x, y, z), tag="Coin")


# Rows of coins: (from crossing, to crossing, side of the road, coins).
COIN_ROWS = [((0, 1), (1, 1), 1, 5), ((2, 2), (3, 2), -1, 5), ((3, 3), (3, 4), 1, 5), ((5, 2), (5, 3), -1, 5),
             ((1, 5), (2, 5), 1, 5), ((4, 0), (5, 0), -1, 5), ((2, 3), (2, 4), -1, 5), ((6, 4), (6, 5), 1, 5)]


def road_coins():
    out = []
    for (a, b, side, count) in COIN_ROWS:
        (ax, az), (bx, bz) = R.node_pos(*a), R.node_pos(*b)
        horizontal = abs(bx - ax) > abs(bz - az)
        for k in range(count):
            t = 0.3 + 0.4 * k / (count - 1)
            x, z = ax + (bx - ax) * t, az + (bz - az) * t
            if horizontal:
                z += side * KERB_OFFSET
            else:
                x += side * KERB_OFFSET
            out.append(coin("Coin %d,%d-%d,%d #%d" % (a + b + (k + 1,)), round(x, 2), 1.0, round(z, 2)))
    return out


def stunt_coins(park_centre, kicker_end_z, deck_top, lip_degrees):
    """A line up the run-up strip to the kicker, and an arc over the table along the flight of a car
    leaving the lip at 65 km/h (its roof passes through them)."""
    import math
    cx, cz = park_centre
    out = [coin("Run-up #%d" % (k + 1), cx, 1.0, round(cz + kicker_end_z - 100 + k * 12, 2), 5) for k in range(5)]
    v = 65 / 3.6
    vz, vy = v * math.cos(math.radians(lip_degrees)), v * math.sin(math.radians(lip_degrees))
    for k, dz in enumerate((4.0, 9.0, 14.0, 19.0)):
        t = dz / vz
        y = deck_top + vy * t - 4.9 * t * t + 1.0
        out.append(coin("Air #%d" % (k + 1), cx, round(y, 2), round(cz + kicker_end_z + dz, 2), 20))
    return out


def coins(park_centre, jump):
    k0, k1, _, _, h = jump
    # The kicker's lip: the slope at the end of an arc flat at its foot (world.road_kicker).
    length = k1 - k0
    radius = (length * length + h * h) / (2 * h)
    import math
    lip = math.degrees(math.asin(length / radius))
    return o("Coins", None, road_coins() + stunt_coins(park_centre, k1, h, lip))


def world_objects(park_centre, jump):
    """The world side of the layer; `jump` is the stunt park's layout (world.jump_layout())."""
    return [telemetry(), leaderboard(), coins(park_centre, jump)]
