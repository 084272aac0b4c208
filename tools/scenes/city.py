#!/usr/bin/env python3
"""Writes the "City" scene (assets/scenes/City.json) and the templates it is built from
(assets/templates/*.json): roads, pavements and kerbs, buildings, street lights, the home
area, a stunt park with a table-top jump, the airport behind its gate, the player's car and
camera, the missions with their windows and checkpoint chains, and the progress layer (the
gameplay screen, road coins, the jump counter); and beside the scene the road graph the
autopilot drives on (assets/roads/City.json), which the game itself never reads.

Every type, field and operation written is checked against the component types the built
game registers (tools/scenes/registry.py; build the game first); nothing is written when one is
unknown. Run it from anywhere: python3 tools/scenes/city.py. Pass --stats to print the object
counts.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import jsonfmt  # noqa: E402
import registry  # noqa: E402
from city import roads as R  # noqa: E402
from city import world as W  # noqa: E402
from city import drive as D  # noqa: E402
from city import missions as M  # noqa: E402
from city import characters as CH  # noqa: E402
from city import progress as P  # noqa: E402
from city import ambient as A  # noqa: E402
from city import buildings as B  # noqa: E402
from city import edge as E  # noqa: E402
from city import feedback as F  # noqa: E402
from city import guides as G  # noqa: E402
from city import hud as H  # noqa: E402
from city import lights as L  # noqa: E402
from city import props as PR  # noqa: E402
from city import traffic as T  # noqa: E402
from city import ads as AD  # noqa: E402
from city import riding as RD  # noqa: E402

SCENES = registry.SCENES
TEMPLATES = registry.TEMPLATES

SETTINGS = {
    "sunDirection": [-0.45, -1.0, 0.55],
    "sunColor": "#fff1dc", "sunIntensity": 1.05,
    "ambient": "#7d8796",
    "sky": {"top": "#3f78c8", "horizon": "#b9d3ea", "ground": "#6f7a66"},
    "fogColor": "#b9d3ea", "fogDensity": 0.0016,
    "shadows": True, "shadowDistance": 120,
}


def build():
    p = W.Parts()
    g = R.build_graph()
    temps = W.templates(p)
    temps.update(M.templates(p))
    temps.update(CH.templates())
    for module in (B, PR, T):
        temps.update(module.templates(p))
    temps.update(F.car_template(p))
    AD.add_car_pause(temps["CityCar"])
    G.restyle(temps, p)
    objects = [
        W.ground(p),
        W.road_pieces(p, g),
        W.city_blocks(p, g),
        W.home_area(p),
        W.stunt_park(p),
        W.airport(p),
        W.gate(p),
    ]
    objects += D.player()
    # The mission and race arrows, in front of whichever camera is on.
    objects.append(W.o("ArrowRig", [{"type": "MainCameraMount"}], M.arrows()))
    objects += RD.ridden_bikes(CH.world_objects()) + RD.world_objects()
    objects += M.mission_objects(p, g, RD.hud(CH.canvas_objects()))
    objects += P.world_objects(W.block_origin(*W.PARK_BLOCK), W.jump_layout())
    P.attach_to_car(objects)
    RD.car_skids(objects)
    # The city's life: furniture, traffic, lights, what moves by itself, the world's edge,
    # the markers at the screen's edge and what the player hears and feels.
    objects += PR.objects() + T.objects() + L.objects() + A.objects(p) + E.objects(p)
    H.add_to(objects)
    F.decorate(objects)
    objects += AD.objects()
    add_layer(objects, "Canvas", AD.hud())
    add_layer(objects, "Canvas/DriveUi", AD.drive_ui())
    for car in D.CAR_NAMES:
        find_root(objects, car).setdefault("set", {}).update(AD.car_links())
    return temps, {"scene": "City", "settings": SETTINGS, "objects": objects}, R.road_file(g)


def find_root(objects, name):
    return next(ob for ob in objects if ob.get("name") == name)


def add_layer(objects, path, children):
    """Adds a module's children to an object of the scene given by its path from a root
    ("Canvas/DriveUi"): the module's part of the canvas."""
    names = path.split("/")
    ob = find_root(objects, names[0])
    for name in names[1:]:
        ob = next(c for c in ob.get("children", []) if c.get("name") == name)
    ob.setdefault("children", []).extend(children)


def count(objs):
    n = 0
    for ob in objs:
        n += 1 + count(ob.get("children", []))
    return n


file_text = jsonfmt.file_text


def documents():
    """{path below the repository: document} of every file this generator writes."""
    temps, scene, roads = build()
    docs = {os.path.join("assets", "templates", name + ".json"): {"object": t} for name, t in temps.items()}
    docs[os.path.join("assets", "scenes", "City.json")] = scene
    # Not a scene: it has no objects, so the type check finds nothing to look at in it.
    docs[os.path.join("assets", "roads", "City.json")] = roads
    return docs, list(temps)


def main(types):
    docs, template_names = documents()
    types.check_files(docs, template_names)
    registry.write_files(docs, file_text)
    if "--stats" in sys.argv:
        scene = docs[os.path.join("assets", "scenes", "City.json")]
        print("top-level objects in the file: %d, objects written: %d, templates: %d"
              % (len(scene["objects"]), count(scene["objects"]), len(template_names)))


if __name__ == "__main__":
    registry.run_checked(main)
