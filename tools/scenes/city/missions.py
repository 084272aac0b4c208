"""The missions of the city: the start point by the home with its story windows, the
countdown, counter, clocks and lose windows, ten checkpoint chains, the completion window,
the home respawn and the checkpoint race with its ranking window.

Component fields are the mission components' own (docs/missions.md, citydrive --dump-types).
Story texts are ours.
"""
from . import chains as C
from . import progress as P
from . import roads as R
from .world import o, inst, renderer
from menus import (obj, rect, stretch, image, text, label, button, act, clip,  # noqa: F401
                   PANEL, ACCENT, BLUE, GREEN, RED, WHITE, MUTED)

LM = "/MissionStart#LevelManager"
NUMBER_WORDS = ["One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"]
START_OPS = ["Level%sStart" % w for w in NUMBER_WORDS]

# (window name, LevelManager field, title, story lines, button caption, operation)
STORY = [
    ("Phone", "phone", "INCOMING CALL: UNCLE RAY",
     ["Kid, the van broke down and the parcels won't wait.", "I need a driver. You in?"],
     "ANSWER", "PhoneToIntroduction"),
    ("IntroductionBox", "IntroductionBox", "RAY'S COURIERS",
     ["Parcels all over town, every one against the clock.",
      "Drive through each checkpoint; the arrow shows the way."], "NEXT", "Introduction"),
    ("Level1Box", "level1Box", "MISSION 1: FIRST ROUND",
     ["Eleven stops along the east road and back", "through the old town. 3:20 on the clock."], "START", START_OPS[0]),
    ("Level2Box", "level2Box", "MISSION 2: THE BAKERY RUN",
     ["Fresh bread for five cafes on the north side,", "before it goes cold."], "START", START_OPS[1]),
    ("Level3Box", "level3Box", "MISSION 3: LOST LUGGAGE",
     ["A suitcase was left in a taxi.", "Four stops to find its owner."], "START", START_OPS[2]),
    ("Level4Box", "level4Box", "MISSION 4: WEDDING FLOWERS",
     ["Eight bouquets for a wedding in the west.", "The bride is watching the clock."], "START", START_OPS[3]),
    ("Level5Box", "level5Box", "MISSION 5: THE BIG LOOP",
     ["Twenty drops right round the city.", "You have 4:50. Ray believes in you."], "START", START_OPS[4]),
    ("Level6Box", "level6Box", "MISSION 6: FRAGILE",
     ["Fetch a crate of glass from the north road", "and take it east. Gently."], "START", START_OPS[5]),
    ("Level7IntroductionBox", "level7IndroductionBox", "MISSION 7: NIGHT SHIFT",
     ["Ray's phone again, at this hour.", "Something urgent."], "NEXT", "LevelSevenIntrduction"),
    ("Level7Box", "level7Box", "A DOCTOR'S BAG",
     ["Dr. Mora left her bag at home.", "Her patients are waiting at the clinic."], "NEXT", "LevelSevenPointOne"),
    ("Level7PointOne", "level7PointOne", "THREE MINUTES",
     ["Two stops: her house, then the clinic.", "Go!"], "START", START_OPS[6]),
    ("Level8Box", "level8Box", "MISSION 8: MOVING DAY",
     ["A sofa for the new flats in the north-east.", "Mind the corners."], "START", START_OPS[7]),
    ("Level9Box", "level9Box", "MISSION 9: THE AIRPORT",
     ["Captain Lee forgot his logbook", "on Ray's counter."], "NEXT", "LevelNineToPhone"),
    ("Level9Phone", "level9Phone", "INCOMING CALL: CAPTAIN LEE",
     ["Please hurry, we take off soon!", "Bring it to the end of the runway."], "ANSWER", "LevelNinePhoneToNinePointOne"),
    ("Level9PointOne", "level9PointOne", "TO THE RUNWAY",
     ["Through the airport gate and along the runway.", "Don't miss that plane."], "START", START_OPS[8]),
    ("Level10IntroductionBox", "level10IntroductionBox", "MISSION 10: RAY'S BIRTHDAY",
     ["Ray turns sixty tonight.", "Twenty-two friends have a message for him."], "NEXT", "LevelTenIntrduction"),
    ("Level10Box", "level10Box", "THE PARTY ROUND",
     ["Collect every message and be back by eleven.", "Eleven minutes. Make it a party."], "START", START_OPS[9]),
]
MISSION6_NOTES = [
    ("Level6NoteOne", "level6OnePointOneWayPoint", "NOTE 1 OF 3", "Mind the kerbs. Glass hates kerbs.",
     "NEXT", "LevelSixPointOneToTwo"),
    ("Level6NoteTwo", "level6OnePointTwoWayPoint", "NOTE 2 OF 3", "No jumps in the stunt park today.",
     "NEXT", "LevelSixPointTwoToThree"),
    ("Level6NoteThree", "level6OnePointThreeWayPoint", "NOTE 3 OF 3", "The customer waits on the east side.",
     "OK", "LevelSixPointThreeClose"),
]
LOSE_LINES = [
    "The first round is late.", "The bread went cold.", "The suitcase flew home alone.",
    "The wedding started without flowers.", "The big loop was too big.", "The glass is still waiting.",
    "The clinic closed for the night.", "The sofa stayed on the pavement.", "The plane took off.",
    "The party is over.",
]
# Extra world objects of missions 3, 4, 6 and 8, by the last checkpoint of their chain.
EXTRAS = {3: ("Level3Suitcase", "#7b4a2aff", (2, 1.4, 3)), 4: ("Level4FlowerArch", "#e86aa8ff", (1, 4, 9)),
          6: ("Level6Pickup", "#8fd3ffff", (3, 2, 3)), 8: ("Level8Sofa", "#5a6fb0ff", (2.4, 1.2, 5))}
PANEL_SIZE = (760, 380)


def window(name, title, lines, buttons, active=False, color=PANEL):
    """A centred window: a title, lines of story, buttons along the bottom."""
    kids = [label("Title", title, (0.5, 1), (0, -50), (700, 56), 36, ACCENT, 4, True)]
    for n, line in enumerate(lines):
        kids.append(label("Line%d" % (n + 1), line, (0.5, 1), (0, -130 - n * 44), (700, 40), 26, WHITE))
    kids += buttons
    return obj(name, [rect((0.5, 0.5), None, (0, 20), PANEL_SIZE), image(color, "rounded", 24)], kids, active=active)


def one_button(caption, actions, color=ACCENT):
    name = "StartButton" if caption == "START" else caption.title() + "Button"
    text_color = "#1b1b1bff" if color == ACCENT else WHITE
    return [button(name, caption, (0.5, 0), (0, 64), (260, 80), actions, color, 32, text_color)]


def story_windows():
    out = [window(n, t, lines, one_button(cap, [act(LM, op)])) for n, _f, t, lines, cap, op in STORY]
    out += [window(n, t, [line], one_button(cap, [act(LM, op)])) for n, _f, t, line, cap, op in MISSION6_NOTES]
    out.append(window("Level6StoryWindow", "GOT THE CRATE!", ["Ray left three notes with it."],
                      one_button("READ", [act("/Canvas/Level6StoryWindow", "SetActive", False),
                                          act("/Canvas/Level6NoteOne", "SetActive", True)])))
    out.append(window("Level7StoryWindow", "BAG COLLECTED", ["Now to the clinic, quickly!"],
                      one_button("OK", [act("/Canvas/Level7StoryWindow", "SetActive", False)])))
    return out


def lose_windows():
    out = []
    for n in range(10):
        out.append(window("Level%dLoseWindow" % (n + 1), "TIME IS UP", [LOSE_LINES[n], "Try again?"], [
            button("RetryButton", "RETRY", (0.5, 0), (-140, 64), (240, 80), [act("/Flow#SceneLink", "Load", "City")],
                   GREEN, 30, WHITE),
            button("MenuButton", "MENU", (0.5, 0), (140, 64), (240, 80), [act("/Flow#SceneLink", "Load", "MainMenu")],
                   RED, 30, WHITE),
        ]))
    return out


def hud():
    """Counter, mission clock, bonus count-up, countdown, completion window."""
    count = obj("Count", [rect((0.5, 1), None, (0, -60), (240, 70)), image(PANEL)], [
        obj("CountText", [stretch(), text("0/21", 36, WHITE, 4, True)]),
        obj("CountRich", [stretch(), text("0/21", 36, WHITE, 4, False, True)]),
    ], active=False)
    clock = obj("MissionClock", [rect((1, 1), None, (-130, -60), (220, 70)), image(PANEL)], [
        obj("Time", [stretch(), text("00:00", 38, ACCENT, 4, False, True)])], active=False)
    money = obj("CheckPointMoney", [rect((0.5, 0.5), None, (0, 160), (300, 80)),
                                    text("0+", 56, ACCENT, 4, True)], active=False)
    digits = [obj(n, [stretch(), text(t, 180, ACCENT, 4, True)], active=False)
              for n, t in (("Three", "3"), ("Two", "2"), ("One", "1"), ("Go", "GO!"))]
    countdown = obj("Countdown", [rect((0.5, 0.5), None, (0, 40), (500, 260)), countdown_animator(),
                                  {"type": "AudioSource"}, countdown_sound()], digits, active=False)
    done = obj("LevelCompleteWindow", [rect((0.5, 0.5), None, (0, 20), (760, 420)), image(PANEL, "rounded", 24)], [
        obj("Title", [rect((0.5, 1), None, (0, -50), (700, 60)), text("Level 1 Complete", 40, ACCENT, 4, True)]),
        obj("Money", [rect((0.5, 1), None, (0, -130), (700, 44)), text("MONEY     0$", 30)]),
        obj("Bonus", [rect((0.5, 1), None, (0, -180), (700, 44)), text("Bouns      0$", 30)]),
        obj("Total", [rect((0.5, 1), None, (0, -230), (700, 44)), text("TOATLMONEY     0$", 30, ACCENT, 4, True)]),
        button("ContinueButton", "CONTINUE", (0.5, 0), (0, 64), (280, 80),
               [act("/Canvas/LevelCompleteWindow", "SetActive", False)], GREEN, 30, WHITE),
    ], active=False)
    return [count, clock, money, countdown, done]


def countdown_animator():
    """3, 2, 1, GO! over the three seconds the start routine waits, with a sound at each."""
    step = 0.75
    names = ["Three", "Two", "One", "Go"]
    tracks = []
    for n, name in enumerate(names):
        keys = [{"time": n * step, "value": True}, {"time": (n + 1) * step, "value": False}]
        if n > 0:
            keys.insert(0, {"time": 0, "value": False})
        tracks.append({"path": name, "property": "active", "interpolation": "constant", "keys": keys})
    events = [{"time": n * step, "function": f} for n, f in enumerate(["PlayThree", "PlayTwo", "PlayOne", "Playgo"])]
    clip_ = {"name": "Countdown", "length": 4 * step, "loop": False, "tracks": tracks, "events": events}
    return {"type": "Animator", "controller": {
        "clips": [clip_],
        "layers": [{"name": "Base Layer", "defaultState": "Countdown", "states": [{"name": "Countdown", "clip": "Countdown"}]}]}}


def countdown_sound():
    c = {"type": "CountDownSound", "audioSource": "/Canvas/Countdown#AudioSource"}
    for field, name in (("one", "countdown_beep"), ("two", "countdown_beep"), ("three", "countdown_beep"),
                        ("go", "countdown_go")):
        if clip(name):
            c[field] = name
    return c


def race_ui():
    clock = obj("RaceClock", [rect((1, 1), None, (-130, -60), (220, 70)), image(PANEL)], [
        obj("Time", [stretch(), text("00:00", 38, ACCENT, 4, False, True)])], active=False)
    ranking = obj("RankingWindow", [rect((0.5, 0.5), None, (0, 10), (800, 500)), image(PANEL, "rounded", 24)], [
        label("Title", "RACE COMPLETE", (0.5, 1), (0, -50), (700, 60), 44, ACCENT, 4, True),
        label("TimeCaption", "YOUR TIME", (0.5, 1), (-180, -120), (300, 40), 24, MUTED),
        obj("CompleteTime", [rect((0.5, 1), None, (-180, -165), (300, 50)), text("0", 38, WHITE, 4, False, True)]),
        label("BestCaption", "BEST", (0.5, 1), (180, -120), (300, 40), 24, MUTED),
        obj("BestTime", [rect((0.5, 1), None, (180, -165), (300, 50)), text("0", 38, WHITE, 4, False, True)]),
        label("MoneyCaption", "MONEY", (0.5, 1), (-180, -225), (300, 40), 24, MUTED),
        obj("Money", [rect((0.5, 1), None, (-180, -270), (300, 50)), text("0", 38, ACCENT, 4, False, True)]),
        obj("Stars", [rect((0.5, 1), None, (180, -250), (300, 50)), text("EX LEVEL   0", 30, WHITE, 4, False, True)]),
        obj("ExperienceBar", [rect((0.5, 1), None, (0, -330), (600, 26)), image("#ffffff22", "rounded", 13),
                              {"type": "Slider", "minValue": 0, "maxValue": 100, "fillRect": "Fill"}], [
            obj("Fill", [rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), image(ACCENT, "rounded", 13, False)]),
            obj("Value", [stretch(), text("", 18, WHITE, 4, False, True)]),
        ]),
        button("RetryButton", "RACE AGAIN", (0.5, 0), (-150, 60), (260, 76), [act("/Flow#SceneLink", "Load", "City")],
               GREEN, 28, WHITE),
        button("MenuButton", "MENU", (0.5, 0), (150, 60), (260, 76), [act("/Flow#SceneLink", "Load", "MainMenu")],
               RED, 28, WHITE),
    ], active=False)
    return [clock, ranking]


def canvas(controls=()):
    """The City's interface; `controls`: the on-foot and bike layers' own (PlayerControls first)."""
    return obj("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720]}, stretch()],
               [P.drive_ui(), P.touch_controls()] + list(controls) + hud() + race_ui()
               + story_windows() + lose_windows() + [P.screen_ui()])


# ---------------------------------------------------------------------------- world side

def checkpoint(p, n, x, z, yaw, chain_path):
    name = "Waypoint %d" % n
    controller = chain_path + "#WaypointController"
    return inst("Waypoint", name, (x, R.ROAD_TOP, z), [0, yaw, 0],
                {"Waypoint.waypointController": controller, "Waypoint.waypointNumber": n})


def chain_fields(key, count, path):
    entries = []
    for n in range(1, count + 1):
        e = {"waypointName": "Waypoint %d" % n, "waypoint": "Waypoint %d#Waypoint" % n, "waypointEvent": []}
        if n == count:
            # The last checkpoint retires its chain, so driving through it again does nothing.
            e["waypointEvent"] = [{"target": path, "op": "SetActive", "arg": False}]
        entries.append(e)
    c = {"type": "WaypointController", "configureMode": 0, "arrowTargetSmooth": 5, "TotalWaypoints": count,
         "waypointList": entries,
         "missionArea": "/MissionArea", "homeRespawn": "/HomeRespawn", "timer": "/Canvas/MissionClock",
         "levelTimer": "/LevelTimer", "levelOneCompleteWindow": "/Canvas/LevelCompleteWindow",
         "levelsixoneObj": "/Level6Crate", "levelSixStoryWindow": "/Canvas/Level6StoryWindow",
         "levelSevenStoryWindow": "/Canvas/Level7StoryWindow",
         "checkPointMoney": "/Canvas/CheckPointMoney#Text", "navigationHome": "/NavigationHome",
         "CompleteMissionMoney": "/Canvas/LevelCompleteWindow/Money#Text",
         "CompleteMissionTitle": "/Canvas/LevelCompleteWindow/Title#Text",
         "CompleteTotalMissionMoney": "/Canvas/LevelCompleteWindow/Total#Text",
         "BonusTextMissionMoney": "/Canvas/LevelCompleteWindow/Bonus#Text",
         "RankingWindow": "/Canvas/RankingWindow", "gameControllerWindow": "/Canvas/GameControls",
         "gamePlayUi": "/Canvas/DriveUi", "moneyText": "/Canvas/RankingWindow/Money#RichText",
         "experincestarText": "/Canvas/RankingWindow/Stars#RichText",
         "experincebarText": "/Canvas/RankingWindow/ExperienceBar/Value#RichText",
         "experinceSliderBar": "/Canvas/RankingWindow/ExperienceBar#Slider"}
    if clip("checkpoint"):
        c["checkpointSound"] = "checkpoint"
    if key in EXTRAS:
        c["levelThreeObj"] = "/" + EXTRAS[key][0]
    return c


def chain(p, g, key, parent, name):
    cps, _ = C.checkpoints(g, key)
    path = parent + "/" + name
    kids = [checkpoint(p, n + 1, x, z, yaw, path) for n, (x, z, yaw) in enumerate(cps)]
    return o(name, [{"type": "AudioSource"}, chain_fields(key, len(cps), path)], kids, active=False)


def extras(g):
    out = []
    for m, (name, colour, size) in EXTRAS.items():
        x, z, yaw = C.checkpoints(g, m)[0][-1]
        # Beside the road at the mission's last stop.
        out.append(o(name, [renderer("box", size, colour)], position=(x + 10, size[1] / 2 + 0.16, z + 10),
                     rotation=[0, yaw, 0], active=False))
    x, z, _ = C.checkpoints(g, 6)[0][0]
    out.append(o("Level6Crate", [renderer("box", (1.6, 1.6, 1.6), "#c8a165ff")], position=(x + 9, 0.96, z),
                 active=False))
    return out


def level_manager():
    lm = {"type": "LevelManager", "clickButtonAudioSource": "/MissionStart#AudioSource",
          "playerControllerUi": "/Canvas/PlayerControls", "counter": "/Canvas/Count", "timer": "/Canvas/MissionClock",
          "levelTimer": "/LevelTimer", "levelCountdown": "/Canvas/Countdown", "navigationHome": "/NavigationHome"}
    for name, field, *_ in STORY + MISSION6_NOTES:
        lm[field] = "/Canvas/" + name
    for n in range(1, 11):
        lm["level%dWayPoint" % n] = "/Missions/Mission%d" % n
    for n in (1, 2, 3, 4, 5, 6, 10):
        lm["Arrow%d" % n] = "/ArrowRig/Arrow%d" % n
    for m, (name, *_r) in EXTRAS.items():
        lm["level%dObject" % m] = "/" + name
    for field, name in (("clickButtonAudioClip", "click"), ("popUpButtonAudioClip", "popup")):
        if clip(name):
            lm[field] = name
    return lm


def start_point(p):
    x, z = C.START
    return o("MissionStart", p.sphere_trigger(7, (0, 1.5, 0)) + [{"type": "AudioSource"}, level_manager()], [
        # The marker must stay the first child: the start point hides and shows it.
        o("Marker", [renderer("cylinder", (12, 0.08, 12), "#ffb400ff", emission="#664400ff", shadows=False)], [
            o("Beam", [renderer("cylinder", (1.2, 8, 1.2), "#ffd24a80", emission="#664400ff", shadows=False)],
              position=(0, 4, 0)),
        ], position=(0, 0.05, 0)),
    ], position=(x, R.ROAD_TOP, z), active=False)


def level_timer():
    lt = {"type": "LevelTimer", "timeText": "/Canvas/MissionClock/Time#RichText", "timerObject": "/Canvas/MissionClock"}
    for n, w in enumerate(NUMBER_WORDS):
        lt["CheckPointForLevel" + w] = "/Missions/Mission%d" % (n + 1)
        lt["level%sLoseWindow" % w] = "/Canvas/Level%dLoseWindow" % (n + 1)
    return o("LevelTimer", [lt], active=False)


def arrows():
    out = []
    # Named holders, each with an arrow the chain finds by its name: those of the missions
    # that have one, and the race's, which the mode switch shows with the race.
    for name in ["Arrow%d" % n for n in (1, 2, 3, 4, 5, 6, 10)] + ["RaceArrow"]:
        out.append(o(name, None, [inst("Waypoint Arrow", "Waypoint Arrow")], position=(0, 1.0, 11),
                     scale=(1.5, 1.5, 1.5),
                     active=False))
    return out


# The objects of each game mode, which the gameplay screen switches on as the City starts:
# 1 story mode, 2 the checkpoint race, 3 free ride.
MODE_OBJECTS = {
    1: ["/MissionStart", "/NavigationHome", "/MissionArea", "/Canvas/DriveUi/HomeDistance"],
    2: ["/Race", "/Canvas/RaceClock", "/Canvas/Count", "/ArrowRig/RaceArrow"],
    3: [],
}


def race(p, g):
    timer = {"type": "CheckPointTimer", "timeText": "/Canvas/RaceClock/Time#RichText",
             "completeTimeText": "/Canvas/RankingWindow/CompleteTime#RichText",
             "bestTimeText": "/Canvas/RankingWindow/BestTime#RichText"}
    race_chain = chain(p, g, "race", "/Race", "Checkpoints")
    race_chain.pop("active")  # shown with the race: the mode switch shows /Race
    return o("Race", [timer], [race_chain], active=False)


def templates(p):
    """The checkpoint the chains are made of (a hidden gate with a trigger box) and the arrow
    the chains turn towards the next one."""
    glow = {"color": "#00e0ffff", "emissionColor": "#004c66ff"}
    arrow = {"color": "#ffcc00ff", "emissionColor": "#664400ff", "castShadows": False}
    return {
        "Waypoint": o("Waypoint", p.box_collider((12, 4, 2), (0, 2, 0), trigger=True)
                      + [{"type": "Waypoint", "radius": 0, "waypointNumber": 0}], [
            o("GateLeft", [renderer("cylinder", (0.4, 4, 0.4), **glow)], position=(-6, 2, 0)),
            o("GateRight", [renderer("cylinder", (0.4, 4, 0.4), **glow)], position=(6, 2, 0)),
            o("Banner", [renderer("box", (12.4, 0.5, 0.3), **glow)], position=(0, 4.2, 0)),
        ], active=False),
        "Waypoint Arrow": o("Waypoint Arrow", None, [
            o("Shaft", [renderer("box", (0.35, 0.2, 1.3), **arrow)], position=(0, 0, 0.35)),
            o("HeadLeft", [renderer("box", (0.3, 0.2, 0.9), **arrow)], position=(-0.28, 0, 1.05), rotation=[0, 45, 0]),
            o("HeadRight", [renderer("box", (0.3, 0.2, 0.9), **arrow)], position=(0.28, 0, 1.05),
              rotation=[0, -45, 0]),
        ]),
    }


def mission_objects(p, g, controls=()):
    C.check_plans(g)
    x, z = C.START
    return [
        canvas(controls),
        start_point(p),
        o("NavigationHome", [renderer("cylinder", (3, 70, 3), "#ffb40060", emission="#553a00ff", shadows=False)],
          position=(x, 35, z), active=False),
        o("MissionArea", [renderer("cylinder", (30, 0.04, 30), "#ffb40040", shadows=False)],
          position=(x, 0.07, z), active=False),
        o("HomeRespawn", [{"type": "HomeRespawn", "Home": "/MissionStart"}], active=False),
        level_timer(),
        o("Missions", None, [chain(p, g, m, "/Missions", "Mission%d" % m) for m in range(1, 11)]),
        race(p, g),
    ] + extras(g)
