"""On foot and in and out of every vehicle: the hero and his dog at home with their cameras,
the parked motorbike and bicycle (the car and its camera are drive.py's), the vehicle entry
and exit system with the City's car switcher, the hero and dog swap, and their controls on
the interface: the joystick and action buttons on foot, the sit buttons, the bike controls,
the offer panels, the magazine display and the two location markers.
"""
import os
import sys

from .world import o, inst
from . import controls as C
from . import drive as DR
from . import figures as F

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import menus as UI  # noqa: E402
from menus import rect, image, act, clip  # noqa: E402

# The hero stands on the lawn in front of his house, facing the road; his dog beside him. The
# motorbike and the bicycle are parked by the drive, the car on the road (drive.py).
HERO_START = (-262.0, 0.05, -226.0)
DOG_START = (-259.6, 0.05, -225.2)
MOTORBIKE_AT = (-247.5, 0.05, -219.0)
BICYCLE_AT = (-252.0, 0.05, -221.0)
HERO_LAYER = 0

SYSTEM = "/Vehicles#CarSittingSystem"
SWAP = "/HeroSwap#LevelManager"
# The city's ad manager: the offer panels' videos (1 the dog, 2 the motorbike) unlock through it.
AD_MANAGER = "/AdMob#AdMobManager"
DOG_VIDEO, BIKE_VIDEO = 1, 2

PLAYER_UI = "/Canvas/PlayerControls"
BIKE_UI = "/Canvas/BikeControls"


# ---------------------------------------------------------------------------- characters

def character_body(mass, radius, height):
    return [{"type": "Rigidbody", "mass": mass, "collisionDetection": 1},
            {"type": "CapsuleCollider", "center": [0, height / 2, 0], "radius": radius, "height": height,
             "friction": 0}]


def hero():
    comps = character_body(75, 0.3, 1.8) + [
        {"type": "Animator", "controller": F.hero_controller()},
        {"type": "AudioSource", "spatialBlend": 0},
        {"type": "ThirdPersonCharacter", "m_Animator": ".#Animator", "mTS": ".#CorvanSound", "m_JumpPower": 6,
         "m_GravityMultiplier": 2, "stepOffset": 0.25},
        # Its sit buttons are the scene's: the City's instance sets them.
        {"type": "ThirdPersonUserControl"},
        {"type": "CorvanSound", "corvanAudioSource": ".#AudioSource", "corvanJumpAudioSource": "Voice#AudioSource",
         "punch": clip("punch"), "shoot": clip("shot"), "jump": clip("jump"), "crouch": clip("crouch"),
         "bulletParticalEffect": "MuzzleFlash",
         "bulletParticalEffectPoint": "Model/Hips/Spine/ShoulderR/ElbowR/HandR/Muzzle"},
    ]
    model = F.hero_model()
    add_footsteps(model, ["Hips/HipL/KneeL/FootL", "Hips/HipR/KneeR/FootR"])
    flash = o("MuzzleFlash", [
        {"type": "ParticleSystem", "burst": 18, "emissionRate": 0, "lifetime": 0.14, "speed": 2.5, "startSize": 0.22,
         "endSize": 0.04, "startColor": "#fff6b0ff", "endColor": "#ff8a2000", "direction": [0, 1, 0], "spread": 80,
         "looping": False, "duration": 0.1},
        {"type": "Light", "color": "#ffd27aff", "intensity": 1.2, "range": 3.5},
    ], [o("Glow", [{"type": "MeshRenderer", "mesh": "sphere", "size": [0.16, 0.16, 0.16], "color": "#fff1a8ff",
                    "emissionColor": "#ffd060ff", "castShadows": False}])], active=False)
    # The model must stay the first child: sitting in a vehicle hides it.
    voice = o("Voice", [{"type": "AudioSource", "spatialBlend": 0}])
    return o("Hero", comps, [model, voice, flash], tag="Player")


F_NAME_HERO = "ThirdPersonControllerOwn"
F_NAME_DOG = "ThirdPersonControllerDog"


def add_footsteps(model, feet):
    """A footstep source on each foot, played by the walk and run clips' events."""
    def find(node, path):
        for name in path.split("/"):
            node = next(c for c in node.get("children", []) if c["name"] == name)
        return node
    for f in feet:
        foot = find(model, f)
        foot.setdefault("components", []).append(
            {"type": "AudioSource", "clip": clip("footstep"), "volume": 0.35, "spatialBlend": 0})


def dog():
    comps = character_body(25, 0.26, 0.7) + [
        {"type": "Animator", "controller": F.dog_controller()},
        {"type": "AudioSource", "spatialBlend": 0},
        {"type": "ThirdPersonCharacter", "enabled": False, "m_Animator": ".#Animator",
         "peskoDogSound": ".#PeskoDogSound", "m_JumpPower": 5.5, "m_GravityMultiplier": 2, "stepOffset": 0.22,
         "dogHead": "Model/Body/Head"},
        {"type": "ThirdPersonUserControl", "enabled": False},
        {"type": "PeskoDogSound", "enabled": False, "peskoAudioSource": ".#AudioSource", "jump": clip("dog_jump")},
        {"type": "DogAnimation", "dog": ".", "animator": ".#Animator", "animationSpeed": 1},
    ]
    comps[0]["isKinematic"] = True
    model = F.dog_model()
    return o("Dog", comps, [model], tag="Player")


def templates():
    """The hero and the dog as templates ("Hero", "Dog"), so that they can stand anywhere."""
    return {"Hero": hero(), "Dog": dog()}


def characters():
    sits = {"ThirdPersonUserControl.playerSitButton": PLAYER_UI + "/SitCarButton",
            "ThirdPersonUserControl.playerSitBikeButton": PLAYER_UI + "/SitBikeButton",
            "ThirdPersonUserControl.playerSitBiCycleButton": PLAYER_UI + "/SitBicycleButton"}
    return [inst("Hero", F_NAME_HERO, HERO_START, None, sits),
            inst("Dog", F_NAME_DOG, DOG_START, [0, -20, 0])]


def follow_rig(name, target, distance, height, pitch, active=True):
    """Rig, pivot, arm, camera: the camera is the first child three times down."""
    cam = o("Camera", [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 1600}],
            tag="MainCamera")
    return o(name, [{"type": "CharacterFollowCamera", "target": target, "distance": distance, "height": height,
                     "pitch": pitch}],
             [o("Pivot", None, [o("Arm", None, [cam])])], position=HERO_START, active=active)


# ---------------------------------------------------------------------------- parked bikes

def parked_bike(template, name, at, yaw, zone_tag, zone_name):
    """A bike standing still (kinematic, its controller, input and camera off) with a trigger
    volume round it that shows its sit button to the hero."""
    # Parked: nobody on it (the rider figure is the hero riding, shown when he mounts).
    set_ = {"Rigidbody.isKinematic": True, "BikeController.enabled": False, "Rider/GameObject.active": False}
    # Dressed as the hero, since it is him riding.
    for path, colour in rider_clothes():
        set_["Rider/" + path + "/MeshRenderer.color"] = colour
    if template == "Bicycle":
        set_["AutoLeveller.enabled"] = False
    zone = o(zone_name, [{"type": "SphereCollider", "radius": 1.7, "center": [0, 0.9, 0], "isTrigger": True}],
             tag=zone_tag)
    # The bike controller finds the riding values below it: the game's key mapping, off until
    # the hero mounts. Lean follows the steering (the mouse buttons press the on-screen pedals).
    rider_input = o("RiderInput", [{"type": "Input_Manager", "enabled": False, "combineLeanAndSteering": True,
                                    "inputSmoothingTime": 0.5}])
    return inst(template, name, at, [0, yaw, 0], set_, children=[zone, rider_input])


def rider_clothes():
    """(path below the rider, colour) of the bike riders' clothes, in the hero's colours."""
    out = [("Hips/Pelvis", F.TROUSERS), ("Hips/Spine/Chest", F.JACKET)]
    for side in "LR":
        out += [("Hips/Spine/UpperArm%s/Mesh" % side, F.JACKET),
                ("Hips/Spine/UpperArm%s/Forearm%s/Mesh" % (side, side), F.JACKET),
                ("Hips/Thigh%s/Mesh" % side, F.TROUSERS), ("Hips/Thigh%s/Shin%s/Mesh" % (side, side), F.TROUSERS)]
    return out


def bike_camera(name, target):
    return o(name, [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.2, "farClipPlane": 1600},
                    {"type": "BikeCamera", "enabled": False, "target": target, "BikerMan": target + "/Rider",
                     "distance": 4.6, "height": 1.2, "Angle": 14, "lineOfSightMask": -5}],
             active=False, tag="MainCamera")


# ---------------------------------------------------------------------------- the systems

def system():
    cars = ["/" + n for n in DR.CAR_NAMES]
    sitting = {
        "type": "CarSittingSystem",
        "myPlayerCamera": "/PlayerCamera", "myCarCamera": "/MainCamera", "myPlayer": "/" + F_NAME_HERO,
        "myPlayerControllerUi": PLAYER_UI, "myCarControllerUi": "/Canvas/GameControls",
        "playerSitButton": PLAYER_UI + "/SitCarButton",
        "screenIndicaterHome": "/Canvas/ScreenIndicatorHome", "screenIndicaterCar": "/Canvas/ScreenIndicatorCar",
        "gamePlayUi": "/Canvas/DriveUi", "vehicles": cars,
        "bikeController": "/Motorbike/RiderInput#Input_Manager", "bike": "/Motorbike", "bikeCamera": "/MotorbikeCamera",
        "bikeUI": BIKE_UI, "bikeRider": "/Motorbike/Rider", "bikeinbUTTON": PLAYER_UI + "/SitBikeButton",
        "bikeRb_Controller": "/Motorbike#BikeController", "BikeBuyPanel": "/Canvas/BikeBuyPanel",
        "bikeAudioSource": "/Motorbike#AudioSource", "bikeRB": "/Motorbike#Rigidbody",
        "bicycleCamera": "/BicycleCamera", "bicycleCoillder": "/Bicycle/SitZone",
        "bicycleController": "/Bicycle/RiderInput#Input_Manager", "bicycleRB": "/Bicycle#Rigidbody",
        "bicycleRb_Controller": "/Bicycle#BikeController", "bicycle_AutoLeveling": "/Bicycle#AutoLeveller",
        "bicycleSitButton": PLAYER_UI + "/SitBicycleButton", "bicycleRider": "/Bicycle/Rider",
    }
    switcher = {"type": "CityVehicleManager", "vehicles": cars, "sharedCamera": "/MainCamera#VehicleCameraFollow"}
    return o("Vehicles", [switcher, sitting])


def swap():
    """The swap's mission controller: always on, whatever the mode (the story start point's own
    controller has no characters and does no swapping)."""
    return o("HeroSwap", [{"type": "LevelManager", "playerControllerUi": PLAYER_UI,
                           "heroObject": "/" + F_NAME_HERO, "dogObject": "/" + F_NAME_DOG,
                           "playerCamera": "/PlayerCamera", "dogCamera": "/DogCamera",
                           "playerToDogButton": PLAYER_UI + "/DogButton",
                           "dogToPlayerButton": PLAYER_UI + "/HeroButton",
                           "actionButtonForPlayer": [PLAYER_UI + "/ShootButton", PLAYER_UI + "/PunchButton",
                                                     PLAYER_UI + "/CrouchButton", PLAYER_UI + "/Magazine"],
                           "DogBuyPanel": "/Canvas/DogBuyPanel"}])


def shootables():
    """Crates by the house the hero's shots push about."""
    out = []
    for n, (x, z, s) in enumerate(((-244.0, -231.0, 0.9), (-243.2, -229.6, 0.7), (-244.6, -229.4, 0.6))):
        out.append(o("Crate%d" % (n + 1), [
            {"type": "MeshRenderer", "mesh": "box", "size": [s, s, s], "color": "#c8a165ff"},
            {"type": "BoxCollider", "size": [s, s, s]},
            {"type": "Rigidbody", "mass": 12 * s},
            {"type": "Shootabble"},
        ], position=(x, s / 2 + 0.02, z), rotation=[0, 15 * n, 0]))
    return out


def world_objects():
    return (characters() + [
             follow_rig("PlayerCamera", "/" + F_NAME_HERO, 4.6, 1.65, 12),
             follow_rig("DogCamera", "/" + F_NAME_DOG, 3.2, 0.9, 14, active=False),
             parked_bike("Motorbike", "Motorbike", MOTORBIKE_AT, 180, "Bike", "SitZone"),
             parked_bike("Bicycle", "Bicycle", BICYCLE_AT, 180, "bicycle", "SitZone"),
             bike_camera("MotorbikeCamera", "/Motorbike"), bike_camera("BicycleCamera", "/Bicycle"),
             system(), swap()] + shootables())


# ---------------------------------------------------------------------------- interface

WHITE = UI.WHITE


def control(name, caption, anchor, pos, size, control, font=22, extra=None):
    """A round control of the on-foot or bike layer, in the car's style (city/controls.py)."""
    return C.round_control(name, size, anchor, pos, [control] + (extra or []), caption, font=font)


def joystick():
    """The fixed joystick: a dark pad in a ring, its handle a bright knob in a dark ring."""
    handle = UI.obj("Handle", [rect((0.5, 0.5), None, (0, 0), (96, 96)), image("#ffffffd8", "circle", 48, False)], [
        UI.obj("Ring", [UI.stretch(), image("#0d1624c0", "ring", 0, False)]),
    ])
    return UI.obj("Joystick", [rect((0, 0), None, (170, 120), (230, 230)), image(C.CONTROL_FILL, "circle", 115, False),
                               {"type": "FixedJoystick", "handle": "Handle#RectTransform",
                                "horizontalAxis": "Horizontal", "verticalAxis": "Vertical"}], [
        UI.obj("Ring", [UI.stretch(), image(C.CONTROL_RING, "ring", 0, False)]),
        handle,
    ])


def sit_button(name, caption, actions, y):
    # Between the hero in the middle of the screen and the minimap on the right.
    return UI.obj(name, [rect((1, 0.5), None, (-400, y), (260, 78)), image(UI.ACCENT),
                         {"type": "Button", "onClick": actions}],
                  [UI.obj("Label", [UI.stretch(), UI.text(caption, 26, "#1b1b1bff", 4, True)])], active=False)


def magazine():
    icons = [UI.obj("Bullet%d" % (i + 1), [rect((0, 0.5), None, (16 + 22 * i, 0), (14, 40)),
                                           image("#ffcf4aff", "rounded", 5, False)]) for i in range(7)]
    return UI.obj("Magazine", [rect((1, 1), None, (-110, -150), (180, 56)), image("#16263dcc", "rounded", 12, False),
                               {"type": "GunBullets"}], icons)


def player_controls():
    """On foot: the joystick under the left thumb, the four action buttons under the right one
    (clear of the minimap above them), the swap button under the pause button, the magazine
    under the mission clock and the sit buttons; in the safe area above the banner."""
    return UI.obj("PlayerControls", [C.safe_area()], [
        joystick(),
        control("JumpButton", "JUMP", (1, 0), (-95, 70), 120, {"type": "OnScreenControl", "button": "Jump"}),
        control("ShootButton", "FIRE", (1, 0), (-235, 60), 110, {"type": "OnScreenControl", "key": "M"},
                extra=[{"type": "ScaleTiles", "amplitude_A": 0.12}]),
        control("PunchButton", "PUNCH", (1, 0), (-95, 190), 96, {"type": "OnScreenControl", "key": "L"}, 17),
        control("CrouchButton", "DUCK", (1, 0), (-250, 175), 84, {"type": "OnScreenControl", "key": "C"}, 18),
        magazine(),
        control("DogButton", "DOG", (0, 1), (70, -160), 96, {"type": "OnScreenControl", "button": "SwapManToDog"}, 22),
        control("HeroButton", "HERO", (0, 1), (70, -160), 96, {"type": "OnScreenControl", "button": "SwapDogToMan"}, 20),
        # Left of the minimap; the car and the bicycle are never side by side, so they share.
        sit_button("SitCarButton", "GET IN THE CAR", [act(SYSTEM, "SitButton")], 100),
        sit_button("SitBikeButton", "RIDE THE MOTORBIKE", [act(SYSTEM, "OpenBikePanel")], 10),
        sit_button("SitBicycleButton", "RIDE THE BICYCLE", [act(SYSTEM, "SitBiCycleButton")], 100),
    ])


def fix_hero_button(ui):
    for c in ui["children"]:
        if c["name"] == "HeroButton":
            c["active"] = False
    return ui


def bike_controls():
    """Steering under the left thumb; under the right one the throttle with the front brake
    below it, the rear brake and the wheelie (lean back) to their left, clear of the minimap;
    in the safe area above the banner. The get-off button where the car's get-out is."""
    def pedal(name, caption, anchor, pos, size, key, font=30):
        return control(name, caption, anchor, pos, size, {"type": "OnScreenControl", "key": key}, font)
    return UI.obj("BikeControls", [C.safe_area()], [
        pedal("Left", "\u25c0", (0, 0), (90, 70), 120, "LeftArrow", font=44),
        pedal("Right", "\u25b6", (0, 0), (240, 70), 120, "RightArrow", font=44),
        pedal("Brake", "BRAKE", (1, 0), (-250, 90), 110, "DownArrow", 20),
        pedal("Throttle", "GAS", (1, 0), (-100, 155), 130, "UpArrow", 26),
        pedal("FrontBrake", "FRONT", (1, 0), (-100, 42), 80, "Space", 15),
        pedal("LeanBack", "WHEELIE", (1, 0), (-290, 200), 92, "LeftControl", 13),
        UI.button("GetOffButton", "GET OFF", (1, 1), (-120, -150), (200, 70), [act(SYSTEM, "GetOffBike")],
                  UI.PANEL, 24, WHITE),
    ], active=False)


def offer_panel(name, title, body, video, extra=None):
    """An offer: its WATCH VIDEO button asks the ad manager for the rewarded video `video`,
    whose payout raises the unlock the swap or vehicle entry takes on the next frame."""
    kids = [
        UI.label("Title", title, (0.5, 1), (0, -56), (560, 60), 40, UI.ACCENT, 4, True),
        UI.label("Body", body, (0.5, 0.5), (0, 20), (560, 90), 26, WHITE),
        UI.button("WatchButton", "WATCH VIDEO", (0.5, 0), (-120, 70), (240, 78), [act(AD_MANAGER, "showRewardVideo", video)],
                  UI.GREEN, 26, WHITE),
        UI.button("CloseButton", "CLOSE", (0.5, 0), (140, 70), (200, 78), [act("/Canvas/" + name, "SetActive", False)],
                  UI.RED, 26, WHITE),
    ] + (extra or [])
    return UI.obj(name, [rect((0.5, 0.5), None, (0, 10), (640, 340)), image(UI.PANEL, "rounded", 24)], kids,
                  active=False)


def markers():
    """The home and car location markers: plain objects here, drawn by the props layer."""
    return [UI.obj("ScreenIndicatorHome", [rect((0.5, 0.5), None, (0, 0), (64, 64))], active=False),
            UI.obj("ScreenIndicatorCar", [rect((0.5, 0.5), None, (0, 0), (64, 64))])]


def canvas_objects():
    return [fix_hero_button(player_controls()), bike_controls(),
            offer_panel("BikeBuyPanel", "MOTORBIKE", "Watch a video to ride the motorbike once.", BIKE_VIDEO),
            offer_panel("DogBuyPanel", "PLAY THE DOG", "Watch a video to play your dog.", DOG_VIDEO,
                        [UI.button("BuyButton", "BUY", (1, 1), (-70, -50), (110, 56), [act(SWAP, "BuyDog")],
                                   UI.BLUE, 22, WHITE)]),
            ] + markers()
