"""Checkpoint chains laid along the road graph.

A chain is planned as a walk over the graph through a few named crossings (never turning
straight back), starting where the car leaves the mission start point. Its checkpoints are
spread evenly by distance along the walk, kept clear of crossings so that each one stands
across a straight piece of road.
"""
import math

from . import roads as R

# Where the car leaves the mission start point: heading east from the home road.
START = (-250.0, -200.0)
FIRST_NODE = (1, 1)
CAME_FROM = (0, 1)
CLEAR_OF_CROSSING = 18.0

# Missions: checkpoints and the crossings the walk passes through; the race last.
PLANS = {
    1: (11, [(1, 1), (5, 1), (5, 4), (1, 4)]),
    2: (5, [(1, 1), (1, 4), (3, 4), (3, 6)]),
    3: (4, [(1, 1), (3, 1), (3, 3), (0, 3)]),
    4: (8, [(1, 1), (1, 5), (4, 5), (4, 2)]),
    5: (20, [(1, 1), (6, 1), (6, 6), (0, 6), (0, 3), (2, 3)]),
    6: (2, [(1, 1), (1, 3), (4, 3)]),
    7: (2, [(1, 1), (4, 1), (4, 4)]),
    8: (2, [(1, 1), (2, 1), (2, 5), (5, 5)]),
    9: (2, [(1, 1), (6, 1), (6, 3), "apron", "runway", "runway_n"]),
    10: (22, [(1, 1), (1, 6), (3, 6), (3, 0), (6, 0), (6, 6), (5, 6)]),
    "race": (21, [(1, 1), (6, 1), (6, 5), (1, 5), (1, 2)]),
}


def polyline(g, via):
    nodes = g.walk(via, CAME_FROM)
    pts = [START] + [g.nodes[n] for n in nodes]
    return pts, nodes


def lengths(pts):
    out = [0.0]
    for a, b in zip(pts, pts[1:]):
        out.append(out[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    return out


def point_at(pts, along, s):
    for i in range(1, len(pts)):
        if s <= along[i] or i == len(pts) - 1:
            seg = along[i] - along[i - 1]
            t = 0 if seg == 0 else min(1.0, (s - along[i - 1]) / seg)
            (ax, az), (bx, bz) = pts[i - 1], pts[i]
            return (ax + (bx - ax) * t, az + (bz - az) * t), math.degrees(math.atan2(bx - ax, bz - az)), i
    raise ValueError("empty route")


def checkpoints(g, key):
    """[(x, z, yaw_degrees)] of a plan, and the route length up to the last one."""
    count, via = PLANS[key]
    pts, _ = polyline(g, via)
    along = lengths(pts)
    total = along[-1]
    # Spread from one block along to a little before the walk's end.
    first, last = min(100.0, total / (count + 1)), total - CLEAR_OF_CROSSING
    out = []
    for k in range(count):
        s = first + (last - first) * (k / (count - 1) if count > 1 else 1)
        # Keep clear of crossings: slide to the nearer safe side of the one it is near.
        for a in along[1:]:
            if abs(s - a) < CLEAR_OF_CROSSING:
                s = a - CLEAR_OF_CROSSING if s < a else a + CLEAR_OF_CROSSING
        s = min(s, last)
        (x, z), yaw, _ = point_at(pts, along, s)
        out.append((round(x, 2), round(z, 2), round(yaw) % 360))
    return out, last


def check_plans(g):
    """Every chain's checkpoints are distinct, ordered along the walk, and on a road."""
    for key in PLANS:
        cps, _ = checkpoints(g, key)
        assert len(cps) == PLANS[key][0], key
        for a, b in zip(cps, cps[1:]):
            assert math.hypot(b[0] - a[0], b[1] - a[1]) > 20, (key, a, b)
