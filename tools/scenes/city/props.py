"""The street furniture of the city: trees, benches, bins and hydrants along the pavements,
parked cars at the kerbs, traffic signals at the four-way crossings, a roadworks site behind
breakable barriers with flashing beacons, and crates that burst under a car. Bins, hydrants
and barriers wear down with every knock and break into their broken version; parked cars dent
where they are hit.
"""
import random

from . import roads as R
from . import world as W
from .world import o, inst, renderer

TRUNK = "#6b4a2fff"
CROWNS = ["#4f8a3cff", "#5d9a41ff", "#447d38ff", "#6aa54aff"]
PARKED_COLOURS = ["#2f5fb3ff", "#e8e8e8ff", "#2b2b2fff", "#b3312aff", "#d9c24aff", "#5b7f5cff", "#8a8f96ff",
                  "#6a3f8fff"]
FURNITURE = 42.2      # metres from a block's centre to the line along its sides where things stand
PARKED = 5.0          # metres from the road's centre line to a parked car's
WORKS_BLOCKS = [(2, 4), (5, 1)]
SIGNAL_HEIGHT = 3.7


def tree_templates(p):
    return {
        # The object stands at the middle of its trunk.
        "Tree": o("Tree", [renderer("cylinder", (0.35, 3.2, 0.35), TRUNK)] + p.box_collider((0.5, 3.2, 0.5)), [
            o("Crown", [renderer("sphere", (3.4, 3.6, 3.4), CROWNS[0])], position=(0, 2.7, 0)),
            o("Top", [renderer("sphere", (2.3, 2.4, 2.3), CROWNS[1])], position=(0.3, 4.1, -0.2)),
        ]),
    }


def furniture_templates(p):
    wood, iron = "#8a5a34ff", "#2c3033ff"
    return {
        "Bench": o("Bench", p.box_collider((1.8, 0.9, 0.6), (0, 0.45, 0)), [
            o("Seat", [renderer("box", (1.8, 0.08, 0.45), wood)], position=(0, 0.45, 0)),
            o("Back", [renderer("box", (1.8, 0.4, 0.06), wood)], position=(0, 0.75, -0.22), rotation=[-10, 0, 0]),
            o("LegL", [renderer("box", (0.08, 0.45, 0.45), iron)], position=(-0.8, 0.22, 0)),
            o("LegR", [renderer("box", (0.08, 0.45, 0.45), iron)], position=(0.8, 0.22, 0)),
        ]),
    }


def breakable_templates(p):
    """Bins, hydrants and barriers: solid (a car is stopped by them), worn 40 a knock from 100,
    and replaced on the third by their broken version: loose pieces a car can push about."""
    def piece(name, mesh, size, colour, position, rotation=None, mass=8):
        return o(name, [renderer(mesh, size, colour), {"type": "Rigidbody", "mass": mass}]
                 + p.box_collider(size), position=position, rotation=rotation)

    def breakable(name, comps, kids, broken):
        return o(name, comps + [{"type": "BreakObject", "health": 100, "destroyed_ob": broken}], kids, tag="Breakable")

    bin_green, red, white = "#2e5d3aff", "#c8281eff", "#f2f2f2ff"
    return {
        "Bin": breakable("Bin", [renderer("cylinder", (0.6, 1.0, 0.6), bin_green)] + p.box_collider((0.6, 1.0, 0.6)),
                         [o("Lid", [renderer("cylinder", (0.66, 0.08, 0.66), "#1e3d26ff")], position=(0, 0.52, 0))],
                         "BinBroken"),
        "BinBroken": o("BinBroken", None, [
            piece("Can", "cylinder", (0.6, 1.0, 0.6), bin_green, (0, 0.3, 0), [80, 20, 0], 6),
            piece("Lid", "cylinder", (0.66, 0.08, 0.66), "#1e3d26ff", (0.6, 0.1, 0.5), [0, 0, 15], 1),
            piece("Litter1", "box", (0.25, 0.05, 0.2), "#d8d0b8ff", (-0.5, 0.05, 0.3), None, 0.2),
            piece("Litter2", "box", (0.2, 0.05, 0.3), "#b8c8d8ff", (0.3, 0.05, -0.6), None, 0.2),
        ]),
        "Hydrant": breakable("Hydrant", [renderer("cylinder", (0.32, 0.8, 0.32), red)] + p.box_collider((0.4, 0.9, 0.4), (0, 0.05, 0)),
                             [o("Cap", [renderer("sphere", (0.36, 0.26, 0.36), red)], position=(0, 0.42, 0)),
                              o("Nozzles", [renderer("box", (0.6, 0.12, 0.14), "#9a1c15ff")], position=(0, 0.15, 0))],
                             "HydrantBroken"),
        # The broken hydrant: its stump spouts water.
        "HydrantBroken": o("HydrantBroken", None, [
            o("Stump", [renderer("cylinder", (0.34, 0.2, 0.34), red)] + p.box_collider((0.4, 0.2, 0.4)), position=(0, -0.3, 0)),
            piece("Top", "cylinder", (0.32, 0.6, 0.32), red, (0.7, -0.2, 0.2), [90, 30, 0], 15),
            o("Water", [{"type": "ParticleSystem", "emissionRate": 70, "lifetime": 1.4, "speed": 7, "startSize": 0.25,
                         "endSize": 0.7, "startColor": "#d8ecffd0", "endColor": "#a8d4ff00", "direction": [0, 1, 0],
                         "spread": 12, "gravity": 1, "maxParticles": 140}], position=(0, -0.15, 0)),
        ]),
        "Barrier": breakable("Barrier", [renderer("box", (2.0, 0.9, 0.45), white)] + p.box_collider((2.0, 1.0, 0.5), (0, 0.05, 0)), [
            o("StripeA", [renderer("box", (0.5, 0.92, 0.47), red)], position=(-0.5, 0, 0)),
            o("StripeB", [renderer("box", (0.5, 0.92, 0.47), red)], position=(0.5, 0, 0)),
            o("Foot", [renderer("box", (2.1, 0.12, 0.7), "#444444ff")], position=(0, -0.42, 0)),
        ], "BarrierBroken"),
        "BarrierBroken": o("BarrierBroken", None, [
            piece("HalfA", "box", (1.0, 0.9, 0.45), white, (-0.6, 0, 0.1), [0, 25, 70], 12),
            piece("HalfB", "box", (1.0, 0.9, 0.45), red, (0.7, -0.1, -0.2), [0, -40, -80], 12),
            piece("Foot", "box", (2.1, 0.12, 0.7), "#444444ff", (0, -0.4, 0.3), [0, 10, 0], 8),
        ]),
        # A crate bursts when a car drives into it (a trigger: the car drives on through).
        "Crate": o("Crate", [renderer("box", (1.2, 1.2, 1.2), "#b8894eff", "bricks", scale=(1, 1))]
                   + p.box_collider((1.2, 1.2, 1.2), trigger=True) + [{"type": "Box", "destoryBox": "CrateBits"}]),
        "CrateBits": o("CrateBits", None, [
            piece("Plank%d" % (k + 1), "box", (1.2, 0.12, 0.3), "#b8894eff",
                  (0.5 * ((k % 3) - 1), 0.1 + 0.15 * (k // 3), 0.4 * ((k % 2) * 2 - 1)), [0, 30 * k, 10 * k], 3)
            for k in range(6)]),
    }


def parked_car_template(p):
    """A parked car: a free body that a hit pushes along and dents (its body's own mesh)."""
    wheels = [o(name, [renderer("wheel", (0.3, 0.66, 0), "#ffffffff")], position=(x, 0.33, z))
              for name, x, z in (("WheelFL", -0.78, 1.3), ("WheelFR", 0.78, 1.3), ("WheelRL", -0.78, -1.3),
                                 ("WheelRR", 0.78, -1.3))]
    return o("ParkedCar", [
        {"type": "Rigidbody", "mass": 1150, "sleepThreshold": 0.05},
        # Resting on the road from the start (a drop onto it would be a first small dent).
        {"type": "BoxCollider", "center": [0, 0.55, 0], "size": [1.8, 1.1, 4.2]},
        {"type": "BoxCollider", "center": [0, 1.2, -0.25], "size": [1.5, 0.4, 2.1]},
        {"type": "Damage", "optionalMeshList": ["Body"], "maxMoveDelta": 0.35, "maxCollisionStrength": 14,
         "demolutionRange": 0.75, "impactDirManipulator": 0.65},
    ], [o("Body", [renderer("car_body", (1.674, 1.22, 4.2), PARKED_COLOURS[0])], position=(0, 0.18, 0))] + wheels,
        tag="Parked")


def signal_templates(p):
    """A signal head (red, amber, green lamps lit by TrafficLight) and its pole."""
    lamps = [o(name, [renderer("sphere", (0.26, 0.26, 0.12), colour, emission="#000000ff", shadows=False)],
               position=(0, y, 0.17)) for name, y, colour in
             (("Red", 0.34, "#3a0b08ff"), ("Amber", 0, "#3a2a05ff"), ("Green", -0.34, "#07300eff"))]
    head = o("SignalHead", [renderer("box", (0.42, 1.12, 0.3), "#1d1f22ff"),
                            {"type": "TrafficLight", "red": "Red", "amber": "Amber", "green": "Green"}],
             lamps)
    pole = o("SignalPole", [renderer("cylinder", (0.16, SIGNAL_HEIGHT + 0.6, 0.16), "#3b3f45ff")]
             + p.box_collider((0.25, SIGNAL_HEIGHT + 0.6, 0.25)))
    return {"SignalHead": head, "SignalPole": pole}


def templates(p):
    t = {}
    t.update(tree_templates(p))
    t.update(furniture_templates(p))
    t.update(breakable_templates(p))
    t.update(signal_templates(p))
    t["ParkedCar"] = parked_car_template(p)
    return t


# ---------------------------------------------------------------------------- placing

def blocks():
    for i in range(R.GRID - 1):
        for j in range(R.GRID - 1):
            if (i, j) not in (W.HOME_BLOCK, W.PARK_BLOCK):
                yield i, j


def sides(i, j):
    """The four sides of a block: (name, point at along-offset u, yaw facing the road, the road's
    centre-line offset from the block's centre and the unit direction along the side)."""
    cx, cz = W.block_origin(i, j)
    return [("S", lambda u, d=FURNITURE: (cx + u, cz - d), 180, (0, -1)),
            ("N", lambda u, d=FURNITURE: (cx + u, cz + d), 0, (0, 1)),
            ("W", lambda u, d=FURNITURE: (cx - d, cz + u), 270, (-1, 0)),
            ("E", lambda u, d=FURNITURE: (cx + d, cz + u), 90, (1, 0))]


def street_furniture(rng):
    """Along each side of a block: two trees, and a bench, a bin or a hydrant between them."""
    out = []
    for i, j in blocks():
        works = (i, j) in WORKS_BLOCKS
        for side, at, yaw, _out in sides(i, j):
            if works and side == "N":
                continue  # the roadworks stand there
            shift = rng.choice((-6, 0, 6))
            for u in (-24 + shift, 24 + shift):
                x, z = at(u)
                out.append(inst("Tree", "Tree", (x, W.PAVEMENT_H + 1.6, z), [0, rng.randrange(360), 0],
                                {"Crown/MeshRenderer.color": CROWNS[rng.randrange(len(CROWNS))],
                                 "Crown/MeshRenderer.size": [round(3 + rng.random(), 2)] * 3}))
            kind = rng.random()
            x, z = at(shift + rng.choice((-8, 8)))
            if kind < 0.4:
                out.append(inst("Bench", "Bench", (x, W.PAVEMENT_H, z), [0, (yaw + 180) % 360, 0]))
            elif kind < 0.7:
                out.append(inst("Bin", "Bin", (x, W.PAVEMENT_H + 0.5, z), None))
            elif kind < 0.9:
                out.append(inst("Hydrant", "Hydrant", (x, W.PAVEMENT_H + 0.4, z), None))
    return o("StreetFurniture", None, out)


def parked_cars(rng):
    """Cars parked at the kerb on some streets, facing the way the nearer lane drives."""
    out = []
    n = 0
    for i, j in blocks():
        if (i + 2 * j) % 4 != 1:
            continue
        side, at, _yaw, outward = sides(i, j)[(i + j) % 4]
        # Kerb-side: the road's centre line is 50 m out from the block's centre.
        dist = R.SPACING / 2 - PARKED
        ox, oz = outward
        # The lane beside this kerb drives with the block on its right.
        heading = {(0, -1): 270, (0, 1): 90, (-1, 0): 0, (1, 0): 180}[outward]
        for u in (-12, -5.5, 8):
            x, z = at(u, dist)
            out.append(inst("ParkedCar", "ParkedCar%d" % (n + 1), (x, R.ROAD_TOP, z), [0, heading, 0],
                            {"Body/MeshRenderer.color": PARKED_COLOURS[n % len(PARKED_COLOURS)]}))
            n += 1
    return o("ParkedCars", None, out)


def traffic_signals():
    """Signals at every crossing where four roads meet: a pole at its south-east and north-west
    corners, each with a head for either road, facing the traffic that comes towards it."""
    out = []
    for i in range(1, R.GRID - 1):
        for j in range(1, R.GRID - 1):
            x, z = R.node_pos(i, j)
            for corner, (dx, dz), ns_yaw, ew_yaw in (("SE", (8.6, -8.6), 180, 90), ("NW", (-8.6, 8.6), 0, 270)):
                heads = []
                for axis, yaw in ((0, ns_yaw), (1, ew_yaw)):
                    hx, hz = {0: 0.0, 90: 0.28, 180: 0.0, 270: -0.28}[yaw], {0: 0.28, 90: 0.0, 180: -0.28, 270: 0.0}[yaw]
                    heads.append(inst("SignalHead", "Head%s" % ("NS" if axis == 0 else "EW"),
                                      (hx, SIGNAL_HEIGHT / 2 - 0.2, hz), [0, yaw, 0],
                                      {"TrafficLight.crossing": [x, R.ROAD_TOP, z], "TrafficLight.axis": axis}))
                out.append(inst("SignalPole", "Signal %d,%d %s" % (i, j, corner),
                                (x + dx, W.PAVEMENT_H + (SIGNAL_HEIGHT + 0.6) / 2, z + dz), None, children=heads))
    return o("TrafficSignals", None, out)


def roadworks():
    """A dug-up corner of the pavement behind barriers, each carrying a flashing beacon."""
    out = []
    for i, j in WORKS_BLOCKS:
        cx, cz = W.block_origin(i, j)
        z0 = cz + FURNITURE - 1.2
        out.append(o("Pit %d,%d" % (i, j), [renderer("box", (10, 0.3, 4), "#5a4632ff", "concrete", scale=(2, 1))],
                     position=(cx, W.PAVEMENT_H + 0.02, z0)))
        out.append(o("Spoil %d,%d" % (i, j), [renderer("sphere", (3, 1.4, 2.4), "#6e5638ff")],
                     position=(cx + 7, W.PAVEMENT_H + 0.4, z0 - 2.5)))
        for k, (bx, bz, yaw) in enumerate(((-4, 2.6, 0), (-1.6, 2.6, 0), (0.8, 2.6, 0), (3.2, 2.6, 0),
                                          (-6.2, 0.4, 90), (5.4, 0.4, 90))):
            out.append(inst("Barrier", "WorksBarrier %d,%d,%d" % (i, j, k + 1),
                            (cx + bx, W.PAVEMENT_H + 0.5, z0 + bz), [0, yaw, 0],
                            children=[beacon("Beacon", k)] if k % 2 == 0 else None))
    return o("Roadworks", None, out)


def beacon(name, k):
    """An amber beacon: a light whose wave runs below zero half the time (dark then), with a
    glow whose tint follows it."""
    return o(name, [{"type": "Light", "color": "#ffae2aff", "intensity": 0, "range": 7},
                    {"type": "LightFlashing", "useSmooth": True, "smoothTime": 9 + k, "minIntensity": -3,
                     "maxIntensity": 3, "minTint": 0.15, "maxTint": 1, "glowGO": "Glow"}], [
        o("Glow", [renderer("sphere", (0.22, 0.22, 0.22), "#ffb43aff", emission="#ff8a00ff", shadows=False,
                            tintColor="#ffffffff")]),
        o("Base", [renderer("cylinder", (0.12, 0.12, 0.12), "#222222ff", shadows=False)], position=(0, -0.14, 0)),
    ], position=(0, 0.62, 0))


def crates():
    """Stacks of crates by the stunt park's runs (cars drive through them) and behind the plaza."""
    out = []
    cx, cz = W.block_origin(*W.PARK_BLOCK)
    n = 0
    for gx, gz in ((-14, -8), (14, 6), (-8, 10), (10, -14)):
        for k, (dx, dy, dz) in enumerate(((0, 0, 0), (1.3, 0, 0), (0.65, 1.2, 0), (0, 0, 1.3))):
            n += 1
            out.append(inst("Crate", "Crate%d" % n, (cx + gx + dx, 0.62 + dy, cz + gz + dz), [0, 5 * k, 0]))
    px, pz = W.block_origin(*W.PLAZA_BLOCK)
    for k in range(5):
        n += 1
        out.append(inst("Crate", "Crate%d" % n, (px - 30 + 1.3 * k, W.PAVEMENT_H + 0.6, pz + 30), [0, 7 * k, 0]))
    return o("Crates", None, out)


def objects():
    rng = random.Random(14)
    return [street_furniture(rng), parked_cars(rng), traffic_signals(), roadworks(), crates()]
