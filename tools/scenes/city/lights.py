"""Lights and signs that move: a rolling billboard (a 1 by 4 sheet of posters stepping from one
to the next), a neon wheel that spins (a 4 by 2 flip-book) and turns to face whoever looks at
it, pulsing red signs, and the airport road's beacons flashing in steps."""
from . import roads as R
from . import world as W
from .world import o, renderer

# On the pavement by the kerb, between the street furniture's places: (block, side, along).
BILLBOARDS = [((1, 0), "N", -12), ((2, 3), "S", 12), ((4, 1), "W", 12), ((0, 4), "E", -12)]
KERB_SIDE = 41.0  # metres from the block's centre


def billboard_place(block, side, u):
    cx, cz = W.block_origin(*block)
    return {"N": (cx + u, cz + KERB_SIDE, 0), "S": (cx + u, cz - KERB_SIDE, 180),
            "W": (cx - KERB_SIDE, cz + u, 270), "E": (cx + KERB_SIDE, cz + u, 90)}[side]


def billboard(n, x, z, yaw):
    board = [renderer("box", (9, 4.5, 0.3), "#ffffffff", "billboard", emission="#2a2a2aff"),
             {"type": "Tiled_Texture_Animation", "_uvTieX": 1, "_uvTieY": 4, "_fps": 0.4, "mLoopStartFrame": 0}]
    return o("Billboard%d" % n, None, [
        o("PostL", [renderer("box", (0.35, 6, 0.35), "#3b3f45ff")], position=(-3.2, 3, -0.3)),
        o("PostR", [renderer("box", (0.35, 6, 0.35), "#3b3f45ff")], position=(3.2, 3, -0.3)),
        o("Board", board, position=(0, 7.5, 0)),
    ], position=(x, W.PAVEMENT_H, z), rotation=[0, yaw, 0])


def neon_wheel():
    """A spinning neon wheel on a post in the plaza, always turned to the camera."""
    px, pz = W.block_origin(*W.PLAZA_BLOCK)
    sign = [renderer("box", (2.6, 1.3, 0.2), "#ffffffff", "flipbook", emission="#ffffffff", shadows=False),
            {"type": "Tiled_Texture_Animation", "_uvTieX": 4, "_uvTieY": 2, "_fps": 8, "mLoopStartFrame": 0}]
    return o("NeonWheel", [{"type": "CameraLook"}], [
        o("Post", [renderer("cylinder", (0.2, 4, 0.2), "#2c3033ff")], position=(0, 2, 0)),
        o("Sign", sign, position=(0, 4.6, 0)),
    ], position=(px + 16, W.PAVEMENT_H, pz - 16))


def airport_beacons():
    """Beacons along the airport road that flash in steps (every 0.6 s a new height of the wave)."""
    out = []
    x0 = R.node_pos(R.GRID - 1, 3)[0] + 20
    for k in range(6):
        x = x0 + k * 18
        for side in (-1, 1):
            out.append(o("Beacon%d%s" % (k + 1, "N" if side > 0 else "S"), [
                {"type": "Light", "color": "#ff3a2aff", "intensity": 0, "range": 9},
                {"type": "LightFlashing", "time": 0.6, "minIntensity": -2, "maxIntensity": 4, "minTint": 0.2,
                 "maxTint": 1, "glowGO": "Glow"}], [
                o("Glow", [renderer("sphere", (0.4, 0.4, 0.4), "#ff4a3aff", emission="#ff2010ff", shadows=False,
                                    tintColor="#ff5040ff")]),
                o("Post", [renderer("cylinder", (0.12, 1.2, 0.12), "#2c3033ff")], position=(0, -0.75, 0)),
            ], position=(x, 1.45, side * 7.2)))
    return o("AirportRoadBeacons", None, out)


def objects():
    return [o("Billboards", None, [billboard(n + 1, *billboard_place(*b)) for n, b in enumerate(BILLBOARDS)]),
            neon_wheel(),
            airport_beacons()]
