"""The edge of the world: a concrete wall with a red and white band all round the ground, so
that no car drives off it (what falls below the world anyway is brought back by the engine)."""
from .world import o, renderer

GROUND_CENTRE_X = 150
HALF = 850  # half the ground's side (world.ground)
HEIGHT = 2.2


def objects(p):
    walls = []
    for name, x, z, sx, sz in (("North", GROUND_CENTRE_X, HALF - 1, 2 * HALF, 1.2),
                               ("South", GROUND_CENTRE_X, -HALF + 1, 2 * HALF, 1.2),
                               ("West", GROUND_CENTRE_X - HALF + 1, 0, 1.2, 2 * HALF),
                               ("East", GROUND_CENTRE_X + HALF - 1, 0, 1.2, 2 * HALF)):
        walls.append(o("Wall" + name, [renderer("box", (sx, HEIGHT, sz), "#b9b6aeff", "concrete",
                                                scale=(max(sx, sz) / 4, 1))]
                       + p.box_collider((sx, HEIGHT + 2, sz), (0, 1, 0)), [
            o("Band", [renderer("box", (sx + 0.02 if sx > 2 else 1.22, 0.35, sz + 0.02 if sz > 2 else 1.22),
                                "#c8281eff", shadows=False)], position=(0, HEIGHT / 2 - 0.4, 0)),
        ], position=(x, HEIGHT / 2, z)))
    return [o("WorldEdge", None, walls)]
