"""The city's geometry: ground, roads, kerbs and pavements, buildings, street lights, the
home area, a stunt park with a ramp, and the airport. Repeated pieces are templates (written
to assets/templates/) so that the scene file stays readable and the renderer can batch them.
"""
import random

from . import roads as R

GRASS = "#6d9a4eff"
PAVEMENT = "#b9b4a8ff"
KERB = "#e8e4dcff"
BUILDING_COLOURS = ["#d9cbb0ff", "#c7d2dcff", "#b8a89aff", "#e3dfd6ff", "#a9b6a3ff"]
# (width, height, depth) of the building kinds; a few kinds so that they share meshes.
BUILDING_KINDS = [(24, 18, 24), (28, 30, 26), (22, 46, 22), (30, 24, 30), (20, 62, 20), (26, 36, 28)]
PAVEMENT_H = 0.16
KERB_H = 0.2


class Parts:
    """Collider builders (each a list of components, to add to a renderer's)."""

    def box_collider(self, size, center=(0, 0, 0), trigger=False):
        c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
        if trigger:
            c["isTrigger"] = True
        return [c]

    def sphere_trigger(self, radius, center=(0, 0, 0)):
        return [{"type": "SphereCollider", "radius": radius, "center": list(center), "isTrigger": True}]

    def mesh_collider(self, mesh, size):
        return [{"type": "MeshCollider", "mesh": mesh, "size": list(size)}]


def renderer(mesh, size, color=None, texture=None, emission=None, scale=None, shadows=True, **extra):
    c = {"type": "MeshRenderer", "mesh": mesh, "size": list(size)}
    if color:
        c["color"] = color
    if texture:
        c["texture"] = texture
    if scale:
        c["textureScale"] = list(scale)
    if emission:
        c["emissionColor"] = emission
    if not shadows:
        c["castShadows"] = False
    c.update(extra)
    return c


def _header(d, tag, active, position, rotation):
    if tag:
        d["tag"] = tag
    if not active:
        d["active"] = False
    if position is not None:
        d["position"] = [round(v, 3) for v in position]
    if rotation is not None and any(rotation):
        d["rotation"] = list(rotation)
    return d


def o(name, components=None, children=None, position=None, rotation=None, active=True, tag=None, scale=None):
    """An object of the scene file."""
    d = _header({"name": name}, tag, active, position, rotation)
    if scale is not None:
        d["scale"] = list(scale)
    if components:
        d["components"] = components
    if children:
        d["children"] = children
    return d


def inst(template, name=None, position=None, rotation=None, set_=None, children=None, active=True, tag=None):
    """An instance of a template, with field overrides in `set_`."""
    d = {"template": template}
    if name:
        d["name"] = name
    _header(d, tag, active, position, rotation)
    if set_:
        d["set"] = set_
    if children:
        d["children"] = children
    return d


# ---------------------------------------------------------------------------- templates

def templates(p):
    """name -> template object."""
    w = R.ROAD_WIDTH
    straight = R.SPACING - w
    t = {
        # Road surfaces are 1 m thick below their top, so fast wheels cannot drop through.
        "RoadStraight": o("RoadStraight", [renderer("road_straight", (w, 0.3, straight))]
                          + p.box_collider((w, 1, straight), (0, -0.5, 0))),
        "RoadCrossing": o("RoadCrossing", [renderer("road_crossing", (w, 0.3, w))]
                          + p.box_collider((w, 1, w), (0, -0.5, 0))),
        "Pavement": o("Pavement", [renderer("box", (straight, PAVEMENT_H, straight), PAVEMENT, "concrete",
                                            scale=(8, 8))]
                      + p.box_collider((straight, PAVEMENT_H, straight))),
        "Kerb": o("Kerb", [renderer("box", (straight, KERB_H, 0.35), KERB, shadows=False)]
                  + p.box_collider((straight, KERB_H, 0.35))),
        "StreetLight": o("StreetLight", [renderer("cylinder", (0.22, 6.5, 0.22), "#3b3f45ff")]
                         + p.box_collider((0.3, 6.5, 0.3)), [
            o("Arm", [renderer("box", (0.12, 0.12, 1.6), "#3b3f45ff", shadows=False)], position=(0, 3.15, 0.7)),
            # A point light (the kind a Light is unless told otherwise): a warm pool on the road.
            o("Lamp", [renderer("box", (0.5, 0.16, 0.8), "#fff6d8ff", emission="#ffe7a8ff", shadows=False),
                       {"type": "Light", "color": "#ffe2a0ff", "intensity": 2.2, "range": 18}],
              position=(0, 3.05, 1.4)),
        ]),
    }
    for n, (bw, bh, bd) in enumerate(BUILDING_KINDS, 1):
        t["Building%d" % n] = o("Building%d" % n, [renderer("building", (bw, bh, bd))]
                                + p.box_collider((bw, bh, bd), (0, bh / 2, 0)))
    return t


# ---------------------------------------------------------------------------- pieces

def ground(p):
    size = 1700
    cx = 150
    return o("Ground", [renderer("plane", (size, 1, size), GRASS, "grass", scale=(170, 170), shadows=False)]
             + p.box_collider((size, 4, size), (0, -2, 0)), position=(cx, 0, 0))


def node_has_crossing(key):
    return R.is_crossing(key) or key == "apron"


def road_pieces(p, g):
    """Crossings and straights along the graph's edges (the runway is its own surface)."""
    keys = {v: k for k, v in g.names.items()}
    out = []
    for k, idx in g.names.items():
        if node_has_crossing(k):
            x, z = g.nodes[idx]
            out.append(inst("RoadCrossing", "Crossing %s" % label(k), (x, R.ROAD_TOP, z)))
    for n, (a, b) in enumerate(g.edges):
        ka, kb = keys[a], keys[b]
        if ka in ("runway", "runway_n", "runway_s") and kb in ("runway", "runway_n", "runway_s"):
            continue
        (ax, az), (bx, bz) = g.nodes[a], g.nodes[b]

        def inset(k):
            if node_has_crossing(k):
                return R.ROAD_WIDTH / 2
            return 45 / 2 if k == "runway" else 0

        length = g.length(a, b) - inset(ka) - inset(kb)
        horizontal = abs(bx - ax) > abs(bz - az)
        # Centre of the piece between the two insets.
        ux, uz = (bx - ax) / g.length(a, b), (bz - az) / g.length(a, b)
        start = inset(ka)
        cx, cz = ax + ux * (start + length / 2), az + uz * (start + length / 2)
        rot = [0, 90, 0] if horizontal else [0, 0, 0]
        set_ = None
        if abs(length - (R.SPACING - R.ROAD_WIDTH)) > 0.01:
            set_ = {"MeshRenderer.size": [R.ROAD_WIDTH, 0.3, round(length, 3)],
                    "BoxCollider.size": [R.ROAD_WIDTH, 1, round(length, 3)]}
        out.append(inst("RoadStraight", "Road %s-%s" % (label(ka), label(kb)), (cx, R.ROAD_TOP, cz), rot, set_))
    return o("Roads", None, out)


def label(k):
    return "%d,%d" % k if R.is_crossing(k) else k


def block_origin(i, j):
    """Centre of the block north-east of crossing (i, j)."""
    x, z = R.node_pos(i, j)
    return x + R.SPACING / 2, z + R.SPACING / 2


HOME_BLOCK = (0, 0)
PARK_BLOCK = (4, 4)
# South of the park, an open asphalt strip lines up with the jump: a car turning in from the
# road below has a straight run of a hundred metres (across the road between) to reach city
# speed at the kicker.
RUNUP_BLOCK = (4, 3)
PLAZA_BLOCK = (3, 2)


def pavement_and_kerbs(i, j):
    cx, cz = block_origin(i, j)
    half = (R.SPACING - R.ROAD_WIDTH) / 2
    out = [inst("Pavement", "Pavement", (cx, PAVEMENT_H / 2, cz))]
    # Kerbs stand on the pavement's edge, a little proud of it.
    for name, dx, dz, rot in (("KerbS", 0, -half + 0.175, 0), ("KerbN", 0, half - 0.175, 0),
                              ("KerbW", -half + 0.175, 0, 90), ("KerbE", half - 0.175, 0, 90)):
        out.append(inst("Kerb", name, (cx + dx, KERB_H / 2, cz + dz), [0, rot, 0]))
    return out


def city_blocks(p, g):
    """Pavements, kerbs, buildings and street lights: the part of the city that the airport
    gate hides."""
    from . import buildings as B  # the building kinds (it builds on this module's helpers)
    rng = random.Random(7)
    blocks = []
    for i in range(R.GRID - 1):
        for j in range(R.GRID - 1):
            if (i, j) in (HOME_BLOCK, PARK_BLOCK, RUNUP_BLOCK):
                continue
            kids = pavement_and_kerbs(i, j)
            if (i, j) == PLAZA_BLOCK:
                kids += plaza(p)
            else:
                kids += B.block_buildings(rng, i, j)
            blocks.append(o("Block %d,%d" % (i, j), None, kids))
    lights = []
    for i in range(R.GRID):
        for j in range(R.GRID):
            x, z = R.node_pos(i, j)
            # On the pavement at the crossing's north-east corner, the lamp reaching over the road.
            lights.append(inst("StreetLight", "Light %d,%d" % (i, j), (x + 8.5, 3.25, z + 8.5), [0, 225, 0]))
    return o("CityArea", None, [o("Blocks", None, blocks), o("StreetLights", None, lights)])


def plaza(p):
    cx, cz = block_origin(*PLAZA_BLOCK)
    return [
        o("Fountain", [renderer("cylinder", (14, 1.2, 14), "#9aa4adff", "concrete")]
          + p.box_collider((14, 1.2, 14)), position=(cx, 0.6 + PAVEMENT_H, cz)),
        o("Water", [renderer("cylinder", (12, 0.1, 12), "#4a8fd0ff", emission="#10304aff", shadows=False)],
          position=(cx, 1.25 + PAVEMENT_H, cz)),
    ]


# The stunt park's table-top jump, along +Z from the park's south side (local metres): a kicker
# up to the table, a flat table, and a landing slope down. A car too slow to clear the table
# lands on it; faster it flies over the table's end onto the landing slope, so nothing presents
# a face to a car that comes down short. The kicker is curved (flat at its foot, steepest at its
# lip): a car meets no sharp change of slope, so its nose does not dig in at speed. Its curve is
# long and gentle: a car that arrives at the top speed of the whole run-up (about 95 km/h) is
# pressed into its springs by about 0.7 g more than on the flat, which the springs carry
# without the body touching the kicker; a sharper curve bottoms the car out and it scrapes to a
# crawl instead of flying. Its lip (about 15 degrees) still throws a car at 50 km/h into the
# air, and one at the run-up's top speed comes down before the landing's foot.
KICKER = (26.0, 3.5)    # length, rise
TABLE = 8.0             # length of the flat top
LANDING = 42.0          # length of the slope down
JUMP_WIDTH = 12.0
KICKER_SEGMENTS = 20     # facets of the curve, 1.3 m each
# z of the kicker's foot, from the park's centre: the foot is 4 m inside the park's south side,
# where the run-up comes off the south road, and the landing's foot ends 8 m inside its north
# side.
KICKER_START = -40.0


def jump_layout():
    """z of the kicker's foot and top, the table's end and the landing's foot, and the top's height."""
    k0 = KICKER_START
    k1 = k0 + KICKER[0]
    t1 = k1 + TABLE
    l1 = t1 + LANDING
    return k0, k1, t1, l1, KICKER[1]


def stunt_park(p):
    """An open asphalt square off the roads with a table-top jump, and its run-up south of it."""
    cx, cz = block_origin(*PARK_BLOCK)
    side = R.SPACING - R.ROAD_WIDTH
    k0, k1, t1, l1, h = jump_layout()
    w = JUMP_WIDTH
    paint = "#d0c14aff"
    kicker = (w, h, KICKER[0])
    rx, rz = block_origin(*RUNUP_BLOCK)
    runup = o("RunUp", [renderer("plane", (side, 1, side), "#4b4e52ff", "asphalt", scale=(10, 10), shadows=False)]
              + p.box_collider((side, 1, side), (0, -0.5, 0)), [
        o("Line", [renderer("box", (0.4, 0.02, side - 4), "#d0c14aff", shadows=False)], position=(0, 0.01, 0)),
    ], position=(rx - cx, 0, rz - cz))
    return o("StuntPark", [renderer("plane", (side, 1, side), "#4b4e52ff", "asphalt", scale=(10, 10), shadows=False)]
             + p.box_collider((side, 1, side), (0, -0.5, 0)), [runup,
        o("Ramp", [renderer("road_kicker", kicker, paint, segments=KICKER_SEGMENTS),
                   {"type": "MeshCollider", "mesh": "road_kicker", "size": list(kicker), "segments": KICKER_SEGMENTS}],
          position=(0, 0, (k0 + k1) / 2)),
        o("Table", [renderer("box", (w, h, TABLE), paint)] + p.box_collider((w, h, TABLE)),
          position=(0, h / 2, (k1 + t1) / 2)),
        o("Landing", [renderer("road_ramp", (w, h, LANDING), paint)] + p.mesh_collider("road_ramp", (w, h, LANDING)),
          position=(0, 0, (t1 + l1) / 2), rotation=[0, 180, 0]),
    ], position=(cx, 0.02, cz))


def home_area(p):
    """The player's home: house, garage, lawn and drive, in the south-west block."""
    cx, cz = block_origin(*HOME_BLOCK)
    return o("HomeArea", None, [
        o("Lawn", [renderer("plane", (86, 1, 86), "#7fb35aff", "grass", scale=(10, 10), shadows=False)],
          position=(cx, 0.04, cz)),
        o("House", [renderer("building", (18, 9, 14), "#f1dcc0ff")] + p.box_collider((18, 9, 14), (0, 4.5, 0)),
          position=(cx - 12, 0.04, cz + 10)),
        o("Roof", [renderer("box", (19, 1.2, 15), "#9b3b2eff")], position=(cx - 12, 9.6, cz + 10)),
        o("Garage", [renderer("box", (9, 4, 10), "#d7d2c8ff")] + p.box_collider((9, 4, 10)),
          position=(cx + 10, 2.04, cz + 10)),
        o("Drive", [renderer("plane", (7, 1, 44), "#8c8c88ff", "concrete", scale=(1, 6), shadows=False)],
          position=(cx + 10, 0.06, cz - 23)),
        o("Sign", [renderer("box", (6, 1.4, 0.2), "#2a7de1ff", emission="#0c2a55ff")],
          position=(cx + 18, 2.5, cz - 40)),
    ])


def airport(p):
    """The airport: runway, apron, terminal, hangars, tower and parked planes. Hidden until
    the gate on the airport road is passed."""
    x = R.RUNWAY_X
    half = R.RUNWAY_HALF + 40
    kids = [
        o("Runway", [renderer("box", (45, 0.1, half * 2), "#3c3f43ff", "asphalt", scale=(4, 60), shadows=False)]
          + p.box_collider((45, 1, half * 2), (0, -0.45, 0)), position=(x, 0.0, 0)),
        o("Apron", [renderer("box", (90, 0.1, 120), "#8e8f8aff", "concrete", scale=(9, 12), shadows=False)],
          position=(R.APRON[0] + 20, 0.0, -80)),
        o("Terminal", [renderer("building", (70, 14, 26), "#dfe6eaff")] + p.box_collider((70, 14, 26), (0, 7, 0)),
          position=(R.APRON[0] + 10, 0, -165)),
        o("Tower", [renderer("cylinder", (6, 32, 6), "#e8e8e8ff")] + p.box_collider((6, 32, 6)),
          position=(R.APRON[0] - 40, 16, 60), children=[
              o("Cab", [renderer("cylinder", (10, 4, 10), "#3a6ea5ff", emission="#0a1c30ff")], position=(0, 17, 0)),
          ]),
    ]
    for n, z in enumerate((90, 150)):
        kids.append(o("Hangar%d" % (n + 1), [renderer("box", (40, 16, 34), "#b7bec4ff")]
                      + p.box_collider((40, 16, 34)), position=(R.APRON[0] + 40, 8, z)))
    for n, z in enumerate((-60, -110)):
        kids.append(o("Plane%d" % (n + 1), [renderer("capsule", (4, 30, 4), "#f4f6f8ff")], [
            o("Wings", [renderer("box", (28, 0.5, 5), "#f4f6f8ff")], position=(0, 0, 0)),
            o("Tail", [renderer("box", (0.5, 5, 3), "#d9443fff")], position=(0, 3, 12)),
        ], position=(R.APRON[0] + 30, 3.5, z), rotation=[90, 0, 0]))
    for n in range(8):
        kids.append(o("RunwayLight%d" % (n + 1), [renderer("box", (1, 0.3, 1), "#ffffffff", emission="#ffe9a0ff",
                                                            shadows=False)],
                      position=(x - 24, 0.2, -R.RUNWAY_HALF + n * (2 * R.RUNWAY_HALF / 7))))
    return o("AirportArea", None, kids, active=False)


def gate(p):
    """The gate between the city and the airport on the airport road."""
    comps = p.box_collider((R.ROAD_WIDTH + 2, 6, 3), (0, 3, 0), trigger=True)
    comps.append({"type": "LevelsWAP", "airport": "/AirportArea", "city": "/CityArea"})
    return o("AirportGate", comps, [
        o("PostN", [renderer("box", (0.6, 7, 0.6), "#2a7de1ff")], position=(0, 3.5, 7.5)),
        o("PostS", [renderer("box", (0.6, 7, 0.6), "#2a7de1ff")], position=(0, 3.5, -7.5)),
        o("Sign", [renderer("box", (0.4, 1.6, 15.6), "#16263dff", emission="#0f2a4aff")], position=(0, 7.4, 0)),
    ], position=(R.AIRPORT_GATE_X, 0, 0))
