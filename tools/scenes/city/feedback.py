"""What the player hears and feels: the camera's short shake on hard hits (the car's
ImpactFeedback, in the vehicle template, asks for it), and the stings of the interface: the won
sting when a mission is completed or the race is finished, the lost sting when a mission's time
runs out, and the phone ringing when a call comes in."""
import json
import os
import sys

from menus import clip

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import vehicles as V  # noqa: E402
from . import drive as D  # noqa: E402

STINGS = {"LevelCompleteWindow": "mission_complete", "RankingWindow": "mission_complete",
          "Phone": "phone_ring", "Level9Phone": "phone_ring"}
STINGS.update({"Level%dLoseWindow" % (n + 1): "mission_failed" for n in range(10)})


def car_template(p):
    """The player's car of the City: the car package's car (vehicles.py writes it as "Car"),
    whose body dents where it is hit (its own copy of the model) and whose hits are heard and
    felt. A template of its own, so that the car package's car keeps only the package's parts."""
    car = json.loads(json.dumps(V.car()))
    car["name"] = "CityCar"
    car["components"] += [
        {"type": "Damage", "optionalMeshList": ["Body"], "maxMoveDelta": 0.35, "maxCollisionStrength": 14,
         "demolutionRange": 0.75, "impactDirManipulator": 0.65},
        {"type": "ImpactFeedback", "sound": clip("crash")},
    ]
    return {"CityCar": car}


def decorate(objects):
    """Makes the garage's cars in the City the City's car, adds the shake to the main camera and
    the stings to the City's windows."""
    for name in D.CAR_NAMES:
        car = next(ob for ob in objects if ob.get("name") == name)
        assert car.get("template") == "Car", "the City's %s is no longer the package's car" % name
        car["template"] = "CityCar"
    camera = next(ob for ob in objects if ob.get("name") == "MainCamera")
    camera["components"].append({"type": "CameraShake"})
    canvas = next(ob for ob in objects if ob.get("name") == "Canvas")
    found = set()
    for window in canvas.get("children", []):
        sting = STINGS.get(window.get("name"))
        if sting:
            window["components"] += [{"type": "AudioSource", "volume": 0.9}, {"type": "StingOnShow", "clip": clip(sting)}]
            found.add(window["name"])
    missing = set(STINGS) - found
    assert not missing, "no window named %s on the City's canvas" % ", ".join(sorted(missing))
