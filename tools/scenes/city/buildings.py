"""The city's buildings: towers, office blocks with glass fronts, flats with balconies, an
L-shaped block, stepped towers and shops with flats above them, besides the plain window
blocks. Each kind is a template (assets/templates/) so that the renderer batches them; every
kind keeps within 30 m by 30 m, so that its fronts leave the pavement free.

Shops have a door that opens for a passer-by and a pulsing sign above it, on their +z front:
the block turns a shop so that front faces the nearer road.
"""
from . import world as W
from .world import o, renderer

OFFICE = ["#c9d6e0ff", "#b7c4cfff", "#d4dde2ff", "#a9bac6ff"]
FLATS = ["#e4c9a8ff", "#d8b79aff", "#efe1c8ff", "#c9a98bff"]
SHOP_SIGNS = ["#ff3b3bff", "#3bd4ffff", "#ffd23bff", "#a23bffff"]


def _block(name, size, colour, texture, position=(0, 0, 0), collider=True, p=None):
    w, h, d = size
    comps = [renderer("building", size, colour, texture)]
    if collider:
        comps += p.box_collider((w, h, d), (0, h / 2, 0))
    return o(name, comps, position=position)


def shop_door(p):
    """A glass door on a hinge that swings open when anyone comes into the space in front of it
    and shuts behind the last one out, with a sound each way."""
    swing = lambda name, a, b: {"name": name, "length": 0.45, "tracks": [  # noqa: E731
        {"path": "Hinge", "property": "localRotation", "keys": [{"time": 0, "value": [0, a, 0]},
                                                              {"time": 0.45, "value": [0, b, 0]}]}]}
    animator = {"type": "Animator", "controller": {
        "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Close", "type": "Trigger"}],
        "clips": [swing("Shut", 0, 0), swing("Opening", 0, -100), swing("Closing", -100, 0)],
        "layers": [{"name": "Base Layer", "defaultState": "Shut",
                    "states": [{"name": "Shut", "clip": "Shut"}, {"name": "Open", "clip": "Opening"},
                               {"name": "Closed", "clip": "Closing"}],
                    "transitions": [
                        {"from": "Shut", "to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]},
                        {"from": "Closed", "to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]},
                        {"from": "Open", "to": "Closed", "conditions": [{"parameter": "Close", "mode": "If"}]}]}]}}
    door = {"type": "DoorAnimation", "onTriggerEnterParameterName": "Open", "onTriggerExitParameterName": "Close",
            "OpenSound": W_clip("door"), "CloseSound": W_clip("door")}
    return o("ShopDoor", p.box_collider((4, 3, 5), (1, 1.5, 2.6), trigger=True) + [{"type": "AudioSource", "volume": 0.6},
                                                                                animator, door], [
        o("Frame", [renderer("box", (2.6, 2.9, 0.12), "#2b2d31ff")], position=(1, 1.45, 0.02)),
        o("Hinge", None, [
            o("Leaf", [renderer("box", (2.0, 2.5, 0.08), "#9fc7dfff", emission="#0a1620ff")], position=(1, 1.3, 0)),
        ], position=(0, 0, 0.1)),
    ])


def W_clip(name):
    from menus import clip
    return clip(name)


def templates(p):
    t = {
        "Office1": _block("Office1", (22, 52, 22), OFFICE[0], "office", p=p),
        "Office2": _block("Office2", (26, 38, 24), OFFICE[1], "office", p=p),
        "Flats1": _block("Flats1", (28, 21, 22), FLATS[0], "apartment", p=p),
        "FlatsL": o("FlatsL", p.box_collider((28, 18, 12), (0, 9, -8)) + p.box_collider((12, 18, 16), (-8, 9, 6)), [
            _block("WingA", (28, 18, 12), FLATS[1], "apartment", (0, 0, -8), False),
            _block("WingB", (12, 18, 16), FLATS[1], "apartment", (-8, 0, 6), False),
        ]),
        "Stepped1": o("Stepped1", p.box_collider((30, 15, 30), (0, 7.5, 0)) + p.box_collider((22, 13, 22), (0, 21.5, 0)), [
            _block("Base", (30, 15, 30), OFFICE[2], "office", collider=False),
            _block("Middle", (22, 13, 22), OFFICE[2], "office", (0, 15, 0), False),
            _block("Top", (14, 12, 14), OFFICE[3], "office", (0, 28, 0), False),
        ]),
        "Shops1": o("Shops1", p.box_collider((30, 16, 24), (0, 8, 0)), [
            _block("Shopfronts", (30, 3.2, 24), "#ffffffff", "shopfront", collider=False),
            _block("Flats", (30, 12.8, 24), FLATS[2], "apartment", (0, 3.2, 0), False),
            o("Door", None, [shop_door(p)], position=(-7, 0, 12)),
            # A neon sign over the door that pulses red.
            o("Sign", [renderer("box", (5, 1, 0.3), "#301010ff", emission="#000000ff"), {"type": "EmisiionFlash"}],
              position=(-6, 3.9, 12.2)),
        ]),
    }
    return t


# (template, width, depth, weight): the plain window blocks of world.py and these.
KINDS = [("Building%d" % (n + 1), w, d, 2) for n, (w, _h, d) in enumerate(W.BUILDING_KINDS)] + [
    ("Office1", 22, 22, 2), ("Office2", 26, 24, 2), ("Flats1", 28, 22, 3), ("FlatsL", 28, 28, 2),
    ("Stepped1", 30, 30, 1), ("Shops1", 30, 24, 3)]


def block_buildings(rng, i, j):
    """The four buildings of the block north-east of crossing (i, j)."""
    cx, cz = W.block_origin(i, j)
    bag = [k for k in KINDS for _ in range(k[3])]
    out = []
    for n, (qx, qz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        name, bw, bd, _w = bag[rng.randrange(len(bag))]
        # Fronts face the nearer road; buildings keep 6 m of pavement free.
        x = cx + qx * (22 - (34 - bw) / 4)
        z = cz + qz * (22 - (34 - bd) / 4)
        yaw = [0, 0, 0]
        set_ = None
        if name.startswith("Building"):
            set_ = {"MeshRenderer.color": W.BUILDING_COLOURS[rng.randrange(len(W.BUILDING_COLOURS))]}
        if name == "Shops1" and qz < 0:
            yaw = [0, 180, 0]  # the shop front (+z) to the road south of the block
        if name == "FlatsL":
            # The L's open corner away from the roads.
            yaw = [0, {(-1, -1): 0, (1, -1): 270, (1, 1): 180, (-1, 1): 90}[(qx, qz)], 0]
        out.append(W.inst(name, "Building%d" % (n + 1), (x, W.PAVEMENT_H, z), yaw, set_))
    return out
