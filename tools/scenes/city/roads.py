"""The road layout: a square grid of crossings, a road out to the airport and the airport's
own roads. Everything else (geometry, the road graph, checkpoint chains) is derived from it.

X runs east, Z north, Y up. Grid node (i, j) stands at x = X0 + i * SPACING, z = Z0 + j * SPACING.
"""
import heapq
import math

GRID = 7            # crossings per side
SPACING = 100.0     # metres between crossings
X0 = Z0 = -300.0
ROAD_WIDTH = 12.0
ROAD_TOP = 0.03     # road surface height (the ground is at 0)

# The road out to the airport leaves the east edge at grid row 3 (z = 0).
AIRPORT_JUNCTION = (GRID - 1, 3)
AIRPORT_GATE_X = 420.0
APRON = (560.0, 0.0)
RUNWAY_X = 700.0
RUNWAY_HALF = 300.0


def node_pos(i, j):
    return (X0 + i * SPACING, Z0 + j * SPACING)


class Graph:
    """Nodes (x, z) with names and undirected straight edges."""

    def __init__(self):
        self.nodes = []       # (x, z)
        self.names = {}       # key -> index
        self.edges = []       # (a, b)
        self.adj = {}

    def add_node(self, key, x, z):
        self.names[key] = len(self.nodes)
        self.nodes.append((x, z))
        self.adj[self.names[key]] = []
        return self.names[key]

    def add_edge(self, ka, kb):
        a, b = self.names[ka], self.names[kb]
        self.edges.append((a, b))
        self.adj[a].append(b)
        self.adj[b].append(a)

    def idx(self, key):
        return self.names[key]

    def length(self, a, b):
        (ax, az), (bx, bz) = self.nodes[a], self.nodes[b]
        return math.hypot(bx - ax, bz - az)

    def shortest(self, a, b, avoid_first=None):
        """Node path from a to b (Dijkstra); `avoid_first` is a node the path may not take
        second (so a route does not turn back the way it came)."""
        dist = {a: 0.0}
        prev = {}
        heap = [(0.0, a)]
        while heap:
            d, u = heapq.heappop(heap)
            if u == b:
                break
            if d > dist.get(u, 1e18):
                continue
            for v in self.adj[u]:
                if u == a and v == avoid_first:
                    continue
                nd = d + self.length(u, v)
                if nd < dist.get(v, 1e18):
                    dist[v] = nd
                    prev[v] = u
                    heapq.heappush(heap, (nd, v))
        path = [b]
        while path[-1] != a:
            path.append(prev[path[-1]])
        return path[::-1]

    def walk(self, keys, came_from=None):
        """A route through the named nodes in order, never turning straight back."""
        idx = [self.idx(k) for k in keys]
        route = [idx[0]]
        before = self.idx(came_from) if came_from else None
        for target in idx[1:]:
            part = self.shortest(route[-1], target, before if len(route) == 1 else route[-2])
            route += part[1:]
        return route


def build_graph():
    g = Graph()
    for i in range(GRID):
        for j in range(GRID):
            g.add_node((i, j), *node_pos(i, j))
    for i in range(GRID):
        for j in range(GRID):
            if i + 1 < GRID:
                g.add_edge((i, j), (i + 1, j))
            if j + 1 < GRID:
                g.add_edge((i, j), (i, j + 1))
    g.add_node("apron", *APRON)
    g.add_node("runway", RUNWAY_X, 0.0)
    g.add_node("runway_n", RUNWAY_X, RUNWAY_HALF)
    g.add_node("runway_s", RUNWAY_X, -RUNWAY_HALF)
    g.add_edge(AIRPORT_JUNCTION, "apron")
    g.add_edge("apron", "runway")
    g.add_edge("runway", "runway_n")
    g.add_edge("runway", "runway_s")
    return g


def is_crossing(key):
    return isinstance(key, tuple)


def road_file(g):
    """The road graph as the driver reads it (assets/roads/City.json): the road centre lines'
    points at road height, and the straight pieces between them, driven both ways. It is not
    part of the scene: the game never reads it, only what plays the game (the autopilot)."""
    return {"nodes": [[x, ROAD_TOP, z] for (x, z) in g.nodes],
            "edges": [[a, b] for (a, b) in g.edges]}
