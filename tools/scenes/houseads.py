#!/usr/bin/env python3
"""Writes the house ads' templates (assets/templates/HouseAdBanner.json,
HouseAdInterstitial.json, HouseAdVideo.json): the game's own ads, which the house ad networks
copy onto their overlay (src/packages/ads/HouseAds.h). They show the game itself, drawn with the
interface's images and labels: the city's skyline at dusk, its road, and the five cars of the
garage in their paints.

The overlay's canvas is 1280x720 matched on the height: 720 units from the bottom of the screen
to the top, as wide as the screen's shape makes it (1280 at 16:9). Every type, field and
operation written is checked against the component types the built game registers
(tools/scenes/registry.py; build the game first); nothing is written when one is unknown.
Run it from anywhere: python3 tools/scenes/houseads.py
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonfmt  # noqa: E402
import registry  # noqa: E402
from menus import CARS, ACCENT, WHITE, MUTED, RED, act, image, obj, rect, stretch, text  # noqa: E402

TEMPLATES = ("HouseAdBanner", "HouseAdInterstitial", "HouseAdVideo")

SKY_LOW = "#f08a4bff"    # dusk at the horizon
SKY_HIGH = "#1c2c58ff"   # night coming down from the top
ROAD = "#2b2e33ff"
KERB = "#c9c4b8ff"
LANE = "#f2f2f2cc"
TYRE = "#15171aff"
HUB = "#b9bec6ff"
GLASS = "#9fd3f2ff"
SHADE = "#000000aa"
BUILDINGS = ["#2c3550ff", "#343f5eff", "#3b4669ff", "#2a3148ff", "#414d70ff"]
WINDOW_LIT = "#ffd98aff"


def paint(i):
    return CARS[i][1]


def car(name, index, anchor, pos, length, children=None, active=True):
    """Car `index` of the garage from the side, facing right: body, cabin, windows, lights and
    wheels; `length` units long, standing on its wheels at `pos` (its bottom centre)."""
    (w, h, l), colour = CARS[index]
    body_h = length * 0.22
    cabin_h = length * 0.17 * (h / 1.4)
    wheel = length * 0.21
    sill = wheel * 0.42  # the body's bottom edge above the ground
    parts = [
        obj("Shadow", [rect((0.5, 0), None, (0, 0), (length * 1.02, wheel * 0.22)), image("#00000048", "circle", 0, False)]),
        obj("Cabin", [rect((0.5, 0), None, (-length * 0.05, sill + body_h + cabin_h * 0.5 - body_h * 0.12),
                           (length * 0.52, cabin_h)), image(colour, "rounded", cabin_h * 0.34, False)], [
            obj("Window", [rect((0, 0), (1, 1), (0, -2), (-length * 0.05, -cabin_h * 0.3)),
                           image(GLASS, "rounded", cabin_h * 0.2, False)], [
                obj("Pillar", [rect((0.52, 0), (0.52, 1), (0, 0), (length * 0.018, 0)), image(colour, "white", 0, False)]),
                obj("Glint", [rect((0.2, 1), None, (0, -cabin_h * 0.12), (length * 0.1, cabin_h * 0.08)),
                              image("#ffffff70", "rounded", 3, False)]),
            ]),
        ]),
        obj("Body", [rect((0.5, 0), None, (0, sill + body_h * 0.5), (length, body_h)),
                     image(colour, "rounded", body_h * 0.36, False)], [
            obj("Sill", [rect((0, 0), (1, 0), (0, body_h * 0.1), (-length * 0.06, body_h * 0.2)),
                         image("#00000038", "rounded", body_h * 0.1, False)]),
            obj("Stripe", [rect((0, 0.5), (1, 0.5), (0, body_h * 0.08), (-length * 0.12, body_h * 0.07)),
                           image("#ffffff45", "white", 0, False)]),
            obj("Handle", [rect((0.5, 0.5), None, (length * 0.02, body_h * 0.25), (length * 0.05, body_h * 0.07)),
                           image("#00000050", "rounded", 2, False)]),
            obj("Headlight", [rect((1, 0.5), None, (-length * 0.025, body_h * 0.14), (length * 0.035, body_h * 0.26)),
                              image("#fff6c8ff", "rounded", 4, False)]),
            obj("Taillight", [rect((0, 0.5), None, (length * 0.02, body_h * 0.14), (length * 0.025, body_h * 0.24)),
                              image("#ff3b30ff", "rounded", 3, False)]),
        ]),
    ]
    for side, x in (("Rear", -length * 0.3), ("Front", length * 0.31)):
        parts.append(obj("Arch" + side, [rect((0.5, 0), None, (x, wheel * 0.5 - wheel * 0.06), (wheel * 1.16, wheel * 1.16)),
                                         image("#00000060", "circle", 0, False)]))
        parts.append(obj("Wheel" + side, [rect((0.5, 0), None, (x, wheel * 0.5), (wheel, wheel)),
                                          image(TYRE, "circle", 0, False)], [
            obj("Hub", [rect((0.5, 0.5), None, (0, 0), (wheel * 0.52, wheel * 0.52)), image(HUB, "circle", 0, False)]),
            obj("Cap", [rect((0.5, 0.5), None, (0, 0), (wheel * 0.16, wheel * 0.16)), image("#6b717aff", "circle", 0, False)]),
        ]))
    height = sill + body_h + cabin_h
    return obj(name, [rect(anchor, None, pos, (length, height), (0.5, 0))], parts + (children or []), active)


def skyline(seed, ground):
    """Buildings along the horizon with lit windows, the same every run."""
    rng = random.Random(seed)
    out = []
    x = -60
    n = 0
    while x < 1340:
        w = rng.randint(70, 150)
        h = rng.randint(120, 330)
        colour = BUILDINGS[rng.randrange(len(BUILDINGS))]
        windows = []
        for row in range(int((h - 30) // 34)):
            for col in range(int((w - 16) // 26)):
                if rng.random() < 0.55:
                    windows.append(obj("W%d_%d" % (row, col), [
                        rect((0, 1), None, (16 + col * 26, -22 - row * 34), (12, 16), (0, 1)),
                        image(WINDOW_LIT if rng.random() < 0.8 else "#9fb3c860", "white", 0, False)]))
        # Placed along the canvas's width (the overlay is 1280 units wide at 16:9).
        out.append(obj("Building%d" % n, [rect((x / 1280.0, 0), None, (0, ground), (w, h), (0, 0)),
                                          image(colour, "white", 0, False)], windows))
        x += w + rng.randint(-10, 18)
        n += 1
    return obj("Skyline", [stretch()], out)


def road(height):
    marks = [obj("Mark%d" % i, [rect((i / 9.0, 0.5), None, (0, -4), (70, 8)), image(LANE, "white", 0, False)])
             for i in range(10)]
    return obj("Road", [rect((0, 0), (1, 0), (0, height / 2), (0, height)), image(ROAD, "white", 0, False)], [
        obj("Kerb", [rect((0, 1), (1, 1), (0, -4), (0, 8)), image(KERB, "white", 0, False)]),
    ] + marks)


def city_backdrop(seed):
    """Sky, sun, skyline and road behind every full-screen house ad."""
    return [
        obj("Sky", [stretch(), image(SKY_LOW, "white", 0)]),
        obj("Dusk", [stretch(), image(SKY_HIGH, "gradient", 0, False)]),
        obj("Sun", [rect((0.78, 0), None, (0, 330), (150, 150)), image("#ffd27aff", "circle", 0, False)]),
        skyline(seed, 170),
        road(180),
    ]


def ad_mark():
    """The small "AD" mark every ad carries."""
    return obj("AdMark", [rect((0, 1), None, (44, -26), (56, 28)), image("#00000080", "rounded", 8, False)], [
        obj("Label", [stretch(), text("AD", 18, WHITE, 4, True)]),
    ])


def test_badge():
    return obj("TestBadge", [rect((0.5, 1), None, (0, -30), (170, 40)), image(RED, "rounded", 12, False)], [
        obj("Label", [stretch(), text("TEST AD", 22, WHITE, 4, True)]),
    ], active=False)


def close_button():
    """The close button at the top right, shown once the ad may be closed (HouseAdView)."""
    return obj("CloseButton", [rect((1, 1), None, (-50, -50), (64, 64)), image("#000000b0", "circle", 0),
                               {"type": "Button"}], [
        obj("Cross", [stretch(), text("\u2715", 34, WHITE, 4, True)]),
    ], active=False)


def countdown():
    return obj("Countdown", [rect((1, 1), None, (-50, -50), (64, 64)), image("#000000b0", "circle", 0, False)], [
        obj("Seconds", [stretch(), text("5", 30, WHITE, 4, True)]),
    ])


def interstitial():
    """Full screen: the garage's cars on the city's road, a title and a countdown to the close
    button."""
    cars = [
        car("CarLeft", 1, (0.5, 0), (-420, 130), 300),
        car("CarRight", 4, (0.5, 0), (420, 130), 300),
        car("CarHero", 0, (0.5, 0), (0, 70), 470),
    ]
    title = obj("Title", [rect((0.5, 1), None, (0, -150), (1000, 200))], [
        obj("Shade", [stretch(), image("#0a122099", "rounded", 28, False)]),
        obj("Name", [rect((0.5, 1), None, (0, -62), (900, 100)), text("CITY DRIVE", 84, ACCENT, 4, True)]),
        obj("Line", [rect((0.5, 0), None, (0, 46), (900, 44)),
                     text("Five cars. One city. Drive them all.", 32, WHITE, 4)]),
    ])
    garage = obj("GarageNote", [rect((0.5, 0), None, (0, 26), (520, 40)), image("#0a1220c0", "rounded", 14, False)], [
        obj("Label", [stretch(), text("NEW PAINT IN THE GARAGE", 22, ACCENT, 4, True)]),
    ])
    view = {"type": "HouseAdView", "countdownText": "Countdown/Seconds#Text", "countdownPanel": "Countdown",
            "closeButton": "CloseButton#Button", "testBadge": "TestBadge"}
    return obj("HouseAdInterstitial", [stretch(), view],
               city_backdrop(7) + cars + [title, garage, ad_mark(), test_badge(), countdown(), close_button()])


def video():
    """Full screen: a car of the garage drives across the city while the video plays; a bar
    fills, the seconds to the reward count down, and at the end the reward is earned."""
    driving = car("Car", 2, (0.5, 0), (-760, 70), 420)
    progress = obj("Progress", [rect((0, 0), (1, 0), (0, 6), (0, 12)), image("#00000080", "white", 0, False)], [
        obj("Fill", [stretch(), {"type": "Image", "color": "#ffb400ff", "sprite": "white", "fillMethod": 1,
                                 "fillAmount": 0, "raycastTarget": False}]),
    ])
    caption = obj("Caption", [rect((0.5, 1), None, (0, -70), (860, 110)), image("#0a122099", "rounded", 26, False)], [
        obj("Name", [rect((0.5, 1), None, (0, -40), (820, 60)), text("CITY DRIVE", 54, ACCENT, 4, True)]),
        obj("Line", [rect((0.5, 0), None, (0, 26), (820, 36)),
                     text("Watch to the end for your reward", 26, WHITE, 4)]),
    ])
    reward = obj("RewardNotice", [rect((0.5, 0.5), None, (0, 90), (560, 120)), image("#16263df0", "rounded", 26, False)], [
        obj("Title", [rect((0.5, 1), None, (0, -40), (520, 56)), text("REWARD EARNED", 44, ACCENT, 4, True)]),
        obj("Hint", [rect((0.5, 0), None, (0, 24), (520, 32)), text("Close the video to collect it", 22, MUTED, 4)]),
    ], active=False)
    seconds = obj("Countdown", [rect((1, 1), None, (-210, -50), (210, 56)), image("#000000b0", "rounded", 28, False)], [
        obj("Caption", [rect((0, 0.5), None, (78, 0), (140, 40)), text("REWARD IN", 18, MUTED, 4, True)]),
        obj("Seconds", [rect((1, 0.5), None, (-36, 0), (56, 48)), text("15", 30, WHITE, 4, True)]),
    ])
    # The car drives in from the left and stops at the right as the video ends.
    view = {"type": "HouseAdView", "countdownText": "Countdown/Seconds#Text", "countdownPanel": "Countdown",
            "closeButton": "CloseButton#Button", "progressBar": "Progress/Fill#Image", "mover": "Car#RectTransform",
            "moveFrom": [-760, 70], "moveTo": [330, 70], "rewardNotice": "RewardNotice", "testBadge": "TestBadge"}
    # The countdown sits left of the close button, so both can show before the end.
    close = close_button()
    return obj("HouseAdVideo", [stretch(), view],
               city_backdrop(11) + [driving, caption, reward, progress, ad_mark(), test_badge(), seconds, close])


def banner():
    """A strip: the red car, the game's name and its line, centred in it. The network sizes and
    places it (320x50, or the screen's width at the bottom)."""
    content = obj("Content", [rect((0.5, 0.5), None, (0, 0), (300, 50))], [
        car("Car", 0, (0, 0), (44, 5), 76),
        obj("Name", [rect((0, 0.5), None, (92, 9), (200, 26), (0, 0.5)), text("CITY DRIVE", 20, ACCENT, 3, True)]),
        obj("Line", [rect((0, 0.5), None, (92, -11), (200, 20), (0, 0.5)), text("Drive the whole city", 14, WHITE, 3)]),
    ])
    return obj("HouseAdBanner", [rect((0.5, 0), None, (0, 0), (320, 50), (0.5, 0)),
                                 image("#16263dff", "white", 0)], [
        obj("Glow", [stretch(), image("#ffb40030", "gradient", 0, False)]),
        obj("Top", [rect((0, 1), (1, 1), (0, -1), (0, 2)), image(ACCENT, "white", 0, False)]),
        content,
        obj("AdMark", [rect((1, 1), None, (-16, -10), (26, 14)), image("#00000080", "rounded", 4, False)], [
            obj("Label", [stretch(), text("AD", 10, WHITE, 4, True)]),
        ]),
    ])


def documents():
    """{path below the repository: document} of every file this generator writes."""
    made = {"HouseAdBanner": banner(), "HouseAdInterstitial": interstitial(), "HouseAdVideo": video()}
    return {os.path.join("assets", "templates", name + ".json"): {"object": made[name]} for name in TEMPLATES}


file_text = jsonfmt.file_text


def main(types):
    docs = documents()
    types.check_files(docs)
    registry.write_files(docs, file_text)


if __name__ == "__main__":
    registry.run_checked(main)
