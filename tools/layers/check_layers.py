#!/usr/bin/env python3
"""Checks every #include of the sources against the layer table of the design:

    app       src/app/       may use everything below
    driver    src/driver/    game, packages, engine (and is included by none of them)
    platform  src/platform/  engine; the only layer that touches SDL, OpenGL (epoxy), stb, fontconfig
    game      src/game/      packages, engine
    packages  src/packages/  engine
    engine    src/engine/    engine; only engine/physics/ touches Bullet, only the engine SQLite
    (libcurl: only the packages, where the leaderboard client lives)

Each test suite may use the layer it tests and the layers below it (tests/<layer>/, and the
per-layer test types in tests/support/types/); the platform's tests also drive the packages'
on-screen controls, and their registration (PlatformTestTypes.cpp) registers the game's types,
whose scenes they draw; the end-to-end tests run the game binary and read its save store (engine);
benchmarks measure the whole game (as app).

Prints one line per breach (file:line: what may not be included, and what may) and exits 1
when there is any; 0 otherwise. Usage: check_layers.py [ROOT] (default: this repository).
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# The project's own layers, by the folder their headers live in under src/.
LAYERS = ("engine", "packages", "game", "driver", "platform", "app")
BELOW = {
    "engine": {"engine"},
    "packages": {"engine", "packages"},
    "game": {"engine", "packages", "game"},
    "driver": {"engine", "packages", "game", "driver"},
    "platform": {"engine", "platform"},
    "app": set(LAYERS),
}

# Outside libraries only some places may include: (name, header pattern, who may include it).
LIBRARIES = [
    ("SDL", re.compile(r"^(SDL\.h|SDL_\w+\.h|SDL2/)"), {"platform"}),
    ("OpenGL", re.compile(r"^(epoxy/|GL/|GLES\d*/|KHR/)"), {"platform"}),
    ("stb", re.compile(r"^(stb_\w+\.h|stb/)"), {"platform"}),
    ("fontconfig", re.compile(r"^fontconfig/"), {"platform"}),
    ("Bullet", re.compile(r"^(bt\w+\.h|bullet/|BulletCollision/|BulletDynamics/|BulletSoftBody/|LinearMath/)"),
     {"physics"}),
    ("SQLite", re.compile(r"^sqlite3\.h$"), {"engine", "physics"}),
    # HTTP is the hosted leaderboard client's (a package), never the game's or the engine's.
    ("libcurl", re.compile(r"^curl/"), {"packages"}),
]


def place(rel):
    """What a file is, for the rules: (who it is for outside libraries, the layers it may
    include), or None for files the table does not cover."""
    parts = rel.split("/")
    if parts[0] == "src" and len(parts) > 2 and parts[1] in LAYERS:
        layer = parts[1]
        who = "physics" if layer == "engine" and parts[2] == "physics" else layer
        return who, BELOW[layer]
    if parts[0] == "tests" and len(parts) > 2:
        suite = parts[1]
        if suite == "support":
            if parts[2:] == ["types", "PlatformTestTypes.cpp"]:
                # The platform suite's registration: the game's types, the platform's settings.
                return "platform", BELOW["platform"] | BELOW["game"] | {"support"}
            if parts[2] == "types" and len(parts) > 3:
                layer = {"EngineTestTypes.cpp": "engine", "PackageTestTypes.cpp": "packages",
                         "GameTestTypes.cpp": "game", "DriverTestTypes.cpp": "driver",
                         "AppTestTypes.cpp": "app"}.get(parts[3], "app")
                return layer, BELOW[layer] | {"support"}
            # The shared fixtures run on the engine alone.
            return "engine", {"engine", "support"}
        if suite == "e2e":
            return "e2e", {"engine", "support"}
        if suite == "platform":
            return "platform", BELOW["platform"] | {"packages", "support"}
        if suite in BELOW:
            # The physics module's own tests are physics; the rest of each suite is its layer.
            who = "physics" if suite == "engine" and parts[2] == "physics" else suite
            return who, BELOW[suite] | {"support"}
        return None
    if parts[0] == "bench":
        return "app", set(LAYERS)
    return None


def check_file(root, rel):
    where = place(rel)
    if where is None:
        return []
    who, may = where
    breaches = []
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            quote, name = m.group(1), m.group(2)
            for library, pattern, allowed in LIBRARIES:
                if pattern.match(name) and who not in allowed:
                    breaches.append("%s:%d: %s may not include <%s> (%s belongs to %s only)"
                                    % (rel, number, who, name, library, ", ".join(sorted(allowed))))
            if quote == '"' and "/" in name:
                top = name.split("/")[0]
                if (top in LAYERS or top == "support") and top not in may:
                    breaches.append('%s:%d: %s may not include "%s" (it may include: %s)'
                                    % (rel, number, who, name, ", ".join(sorted(may))))
    return breaches


def check(root):
    breaches = []
    for top in ("src", "tests", "bench"):
        for base, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    rel = os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")
                    breaches += check_file(root, rel)
    return breaches


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    breaches = check(root)
    for b in breaches:
        print(b)
    if breaches:
        print("layer check: %d include(s) break the layer table" % len(breaches))
        return 1
    print("layer check: every include keeps to the layer table")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
