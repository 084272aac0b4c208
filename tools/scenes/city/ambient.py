"""What lives around the player without being asked: airliners flying their circuits over the
airport (paths of the bezier path package, followed by PlaneFellower), the home garage's door
that rolls up when the car comes up the drive, and direction signs that turn to face the
camera."""
from . import roads as R
from . import world as W
from .world import o, renderer
from menus import clip

WHITE, TAIL = "#f4f6f8ff", "#d9443fff"


def airliner(name, tail, path, speed, start):
    """An airliner flying its path: the fuselage along +z, wings, tail fin, engines."""
    return o(name, [{"type": "PlaneFellower", "pathCreator": path, "speed": speed, "distanceTravelled": start}], [
        o("Fuselage", [renderer("capsule", (4.2, 38, 4.2), WHITE)], rotation=[90, 0, 0]),
        o("Cockpit", [renderer("box", (2.6, 0.8, 1.6), "#26384dff", shadows=False)], position=(0, 1.2, 16.2)),
        o("Wings", [renderer("box", (36, 0.6, 6), WHITE)], position=(0, -0.6, 1)),
        o("Stabiliser", [renderer("box", (13, 0.4, 3), WHITE)], position=(0, 0.8, -16)),
        o("Fin", [renderer("box", (0.5, 7, 4.5), tail)], position=(0, 4.4, -15.5)),
        o("EngineL", [renderer("cylinder", (1.8, 4, 1.8), "#b9c0c7ff")], position=(-8, -1.8, 3), rotation=[90, 0, 0]),
        o("EngineR", [renderer("cylinder", (1.8, 4, 1.8), "#b9c0c7ff")], position=(8, -1.8, 3), rotation=[90, 0, 0]),
        o("Stripe", [renderer("box", (4.3, 0.5, 30), tail, shadows=False)], position=(0, -0.4, 0)),
    ])


def circuits():
    """Two closed circuits round the runway (north-south at x = 700): a wide high one and a lower
    one out over the city's east side, banked into their turns."""
    x = R.RUNWAY_X
    high = [(x - 180, 170, -650), (x + 200, 175, -650), (x + 260, 185, 0), (x + 200, 180, 650), (x - 180, 170, 650),
            (x - 260, 165, 0)]
    low = [(x, 90, -900), (x + 160, 95, -500), (x + 160, 110, 500), (x, 120, 900), (x - 420, 125, 500),
           (x - 420, 100, -500)]
    return [
        o("CircuitHigh", [{"type": "PathCreator", "closed": True, "anchors": [list(p) for p in high],
                           "bankDegrees": [-14, -14, -18, -14, -14, -18]}]),
        o("CircuitLow", [{"type": "PathCreator", "closed": True, "anchors": [list(p) for p in low],
                          "bankDegrees": [-10, -16, -16, -10, -16, -16]}]),
    ]


def garage_door(p):
    """The home garage's roller door: it rolls up when anything comes up the drive to it and
    down behind the last one out."""
    cx, cz = W.block_origin(*W.HOME_BLOCK)
    roll = lambda name, a, b: {"name": name, "length": 1.2, "tracks": [  # noqa: E731
        {"path": "Roller", "property": "localPosition", "keys": [{"time": 0, "value": [0, a, 0]},
                                                               {"time": 1.2, "value": [0, b, 0]}]}]}
    animator = {"type": "Animator", "controller": {
        "parameters": [{"name": "Up", "type": "Trigger"}, {"name": "Down", "type": "Trigger"}],
        "clips": [roll("Shut", 1.7, 1.7), roll("RollUp", 1.7, 4.4), roll("RollDown", 4.4, 1.7)],
        "layers": [{"name": "Base Layer", "defaultState": "Shut",
                    "states": [{"name": "Shut", "clip": "Shut"}, {"name": "Up", "clip": "RollUp"},
                               {"name": "Down", "clip": "RollDown"}],
                    "transitions": [
                        {"from": "Shut", "to": "Up", "conditions": [{"parameter": "Up", "mode": "If"}]},
                        {"from": "Down", "to": "Up", "conditions": [{"parameter": "Up", "mode": "If"}]},
                        {"from": "Up", "to": "Down", "conditions": [{"parameter": "Down", "mode": "If"}]}]}]}}
    door = {"type": "DoorAnimation", "onTriggerEnterParameterName": "Up", "onTriggerExitParameterName": "Down",
            "OpenSound": clip("door"), "CloseSound": clip("door")}
    # The garage stands at (cx + 10, cz + 10), 9 by 10 m; its door faces the drive (south).
    return o("GarageDoor", p.box_collider((7, 4, 9), (0, 2, -4.5), trigger=True)
             + [{"type": "AudioSource", "volume": 0.8}, animator, door], [
        o("Roller", [renderer("box", (6.2, 3.4, 0.15), "#c9c4b8ff", "concrete", scale=(1, 6))], position=(0, 1.7, 0)),
        o("Lintel", [renderer("box", (7, 0.5, 0.3), "#8c8579ff")], position=(0, 3.75, 0)),
    ], position=(cx + 10, 0.04, cz + 10 - 5.12))


def signpost(name, x, z, colour):
    """A direction board on a post that keeps turning to face the camera."""
    return o(name, [{"type": "CameraLook"}], [
        o("Post", [renderer("cylinder", (0.15, 3.2, 0.15), "#3b3f45ff")], position=(0, 1.6, 0)),
        o("Board", [renderer("box", (2.4, 1.0, 0.12), colour, emission="#101820ff")], position=(0, 3.3, 0)),
        o("Band", [renderer("box", (2.0, 0.16, 0.14), "#ffffffff", emission="#505050ff", shadows=False)],
          position=(0, 3.3, 0)),
    ], position=(x, W.PAVEMENT_H, z))


def signposts():
    jx, jz = R.node_pos(*R.AIRPORT_JUNCTION)
    hx, hz = W.block_origin(*W.HOME_BLOCK)
    return [signpost("AirportSign", jx - 9, jz - 9, "#1f5fa8ff"), signpost("HomeSign", hx + 40, hz + 40, "#2e8b57ff")]


def objects(p):
    return [o("Sky", None, circuits() + [
        airliner("Airliner1", TAIL, "/Sky/CircuitHigh", 62, 0),
        airliner("Airliner2", "#2a6fd1ff", "/Sky/CircuitHigh", 62, 1700),
        airliner("Airliner3", "#f0a020ff", "/Sky/CircuitLow", 55, 400),
    ]), garage_door(p)] + signposts()
