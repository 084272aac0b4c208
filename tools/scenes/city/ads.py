"""The city's ads: the ad manager with the city's ad units, the second ad service's
component with the game's id and placements, the timer that brings a video every 100 seconds
or so with its "Ads In" notice, the car's pause with its windows and its interstitial, and a
button that offers 200 money for a video.

The ad manager's debug panel is off in the scene (`isDebug`); a session switches it on with
the script command `ad-panel on` (docs/scripting.md).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import menus as UI  # noqa: E402  (the menus' widget helpers, shared by every screen)
from menus import act, rect  # noqa: E402

from .drive import CAR_NAMES  # noqa: E402
from .world import o  # noqa: E402

MANAGER = "/AdMob#AdMobManager"
VIDEO_SERVICE = "/VideoAds#RewardedAdsScript"
# Every garage car's pause: the button reaches the one in play (the others are hidden, and a
# hidden car's pause ignores it).
CAR_PAUSES = ["/" + name + "#RigidbodyPause" for name in CAR_NAMES]

# The city's ad units at the mobile ads network, and its banner form: the full-width strip at
# the bottom (the small banner at (2, 50) would cover the menu button).
AD_UNITS = {"bannerAdId": "citydrive-house/City/banner", "interstitialAdId": "citydrive-house/City/interstitial",
            "rewardVideoAdId": "citydrive-house/City/rewarded-video"}
IS_ON_TOP = False

# The game at the second ad service: its seven-digit id, and the two placements.
GAME_ID = "4186031"
REWARDED_PLACEMENT = "rewardedVideo"
TIMED_PLACEMENT = "video"

FIRST_AD_SECONDS = 150


def objects():
    """The ad objects of the scene."""
    manager = dict({"type": "AdMobManager", "isDebug": False, "isOnTop": IS_ON_TOP}, **AD_UNITS)
    service = {"type": "RewardedAdsScript", "gameId": GAME_ID, "myPlacementId": REWARDED_PLACEMENT,
               "myPlacementNonId": TIMED_PLACEMENT, "testMode": False}
    timer = {"type": "AdsTimmer", "timeRemaining": FIRST_AD_SECONDS, "timeText": "/Canvas/AdsNotice/Time#Text",
             "adsNotifatication": "/Canvas/AdsNotice", "rewardedAdsScript": VIDEO_SERVICE}
    return [o("AdMob", [manager]), o("VideoAds", [service]), o("AdsTimer", [timer])]


def add_car_pause(car):
    """The City's car template gets the game's pause (RigidbodyPause: it freezes the car and asks
    for an interstitial); car_links() gives each car its windows and ad manager."""
    car["components"].append({"type": "RigidbodyPause"})


def car_links():
    """The overrides of a garage car's pause (a RigidbodyPause of the CityCar template): its
    windows, the driving interface it hides and the ad manager it asks for an interstitial."""
    return {"RigidbodyPause.pauseWindow": "/Canvas/PauseWindow", "RigidbodyPause.pauseWindow2": "/Canvas/PauseShade",
            "RigidbodyPause.GameController": "/Canvas/GameControls", "RigidbodyPause.GameUi": "/Canvas/DriveUi",
            "RigidbodyPause.admob": MANAGER}


def notice():
    """"Ads In 05": shown during the last five seconds before a timed video."""
    # Under the mission counter and the jump label, above the road ahead.
    return UI.obj("AdsNotice", [rect((0.5, 1), None, (0, -215), (300, 64)), UI.image("#0a1220d0", "rounded", 20, False)], [
        UI.obj("Time", [UI.stretch(), UI.text("Ads In 05", 34, UI.ACCENT, 4, True)]),
    ], active=False)


def pause_button():
    """PAUSE, the car's pause key pressed through its operation: in the left column of the
    car's interface, under its upright button and distance from home."""
    return UI.button("PauseButton", "PAUSE", (0, 1), (110, -348), (180, 56), [act(p, "TogglePause") for p in CAR_PAUSES],
                     UI.PANEL, 26, UI.WHITE)


def video_offer():
    """A video for 200 money (the second ad service's rewarded placement), under PAUSE."""
    return UI.obj("VideoOffer", [rect((0, 1), None, (110, -406), (180, 56)), UI.image(UI.GREEN),
                                 {"type": "Button", "onClick": [act(VIDEO_SERVICE, "ShowRewardedVideo", 1)]}], [
        UI.obj("Label", [UI.stretch(), UI.text("\u25b6 +200", 28, UI.WHITE, 4, True)]),
    ])


def pause_windows():
    """The two windows the car's pause shows: a shade over the city and the window with its
    resume button (the pause hides the driving interface, PAUSE included)."""
    shade = UI.obj("PauseShade", [UI.stretch(), UI.image("#000000a0", "white", 0)], active=False)
    window = UI.obj("PauseWindow", [rect((0.5, 0.5), None, (0, 0), (520, 300)), UI.image("#16263dff", "rounded", 26)], [
        UI.label("Title", "PAUSED", (0.5, 1), (0, -70), (480, 70), 54, UI.ACCENT, 4, True),
        UI.button("ResumeButton", "RESUME", (0.5, 0), (0, 80), (280, 90), [act(p, "TogglePause") for p in CAR_PAUSES],
                  UI.GREEN, 34, UI.WHITE),
    ], active=False)
    return [shade, window]


def drive_ui():
    """The ads' part of the driving interface (hidden with it while the car is paused)."""
    return [pause_button(), video_offer()]


def hud():
    """The ads' part of the city's canvas, in drawing order."""
    return [notice()] + pause_windows()
