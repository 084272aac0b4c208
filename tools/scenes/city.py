#!/usr/bin/env python3
"""Writes the "City" scene (assets/scenes/City.json) and the templates it is built from
(assets/templates/*.json): roads, pavements and kerbs, buildings, street lights, the home
area, a stunt park with a ramp, the airport behind its gate, the road graph the autopilot
drives on, the player's car and camera, and the missions with their windows and checkpoint
chains.

Component types the game does not register yet are left out (see city/types.py), so the
files always load with the game as it stands. Run it from anywhere: python3 tools/scenes/city.py
Pass --stats to print the object counts.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city import roads as R  # noqa: E402
from city import types as T  # noqa: E402
from city import world as W  # noqa: E402
from city import drive as D  # noqa: E402
from city import missions as M  # noqa: E402

ROOT = T.ROOT
SCENES = os.path.join(ROOT, "assets", "scenes")
TEMPLATES = os.path.join(ROOT, "assets", "templates")

SETTINGS = {
    "sunDirection": [-0.45, -1.0, 0.55],
    "sunColor": "#fff1dc", "sunIntensity": 1.05,
    "ambient": "#7d8796",
    "sky": {"top": "#3f78c8", "horizon": "#b9d3ea", "ground": "#6f7a66"},
    "fogColor": "#b9d3ea", "fogDensity": 0.0016,
    "shadows": True, "shadowDistance": 120,
}


def build(types):
    p = W.Parts(types)
    g = R.build_graph()
    temps = W.templates(p)
    temps.update(M.templates(p, types))
    objects = [
        W.ground(p),
        W.road_pieces(p, g),
        W.city_blocks(p, g),
        W.home_area(p),
        W.stunt_park(p),
        W.airport(p),
        W.gate(p, types),
        W.road_graph(g),
    ]
    objects += D.player(p, types, M.arrows() if M.enabled(types) else None)
    objects += M.mission_objects(p, types, g)
    return temps, {"scene": "City", "settings": SETTINGS, "objects": objects}


def count(objs):
    n = 0
    for ob in objs:
        n += 1 + count(ob.get("children", []))
    return n


def dumps(v, indent=0):
    """JSON with one object per line where it fits, so that the scene file reads (and diffs)
    object by object."""
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) + indent <= 150 or not isinstance(v, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return flat
        return "[\n" + ",\n".join(pad + dumps(x, indent + 1) for x in v) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dumps(x, indent + 1) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write_json(path, doc):
    with open(path, "w") as f:
        f.write(dumps(doc))
        f.write("\n")


def main():
    types = T.registered_types()
    temps, scene = build(types)
    os.makedirs(TEMPLATES, exist_ok=True)
    for name, t in temps.items():
        write_json(os.path.join(TEMPLATES, name + ".json"), {"object": t})
    write_json(os.path.join(SCENES, "City.json"), scene)
    if "--stats" in sys.argv:
        print("top-level objects in the file: %d, objects written: %d, templates: %d"
              % (len(scene["objects"]), count(scene["objects"]), len(temps)))


if __name__ == "__main__":
    main()
