#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora (fuzz/corpus/<target>/) from the game's own files.

- scene: every scene and template in assets/, and a few small files that reach the loader's
  edges (a template instance with overrides, nested children, numbers at the float limits).
- script: the test scripts, the scripting guide's example, the demo's script, and one line of every
  command.
- store: real stores, written by the game itself when its binary is given (a fresh store, one
  with progress, one with a -wal still beside it), and by SQLite with the store's own schema
  (every kind of value, a truncated file).
- router: points on and around the City's roads, and a small graph of its own.

Run from anywhere: python3 fuzz/make_corpus.py [path/to/citydrive]
"""
import glob
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
SCHEMA = ("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
          "value NOT NULL)")


def fresh(target):
    d = os.path.join(CORPUS, target)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


def write(d, name, data):
    with open(os.path.join(d, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def scenes():
    d = fresh("scene")
    for path in sorted(glob.glob(os.path.join(ROOT, "assets", "scenes", "*.json"))):
        shutil.copy(path, os.path.join(d, "scene-" + os.path.basename(path)))
    for path in sorted(glob.glob(os.path.join(ROOT, "assets", "templates", "*.json"))):
        shutil.copy(path, os.path.join(d, "template-" + os.path.basename(path).replace(" ", "_")))
    write(d, "small-instance.json", '{"objects": [{"template": "Waypoint", "name": "W", "position": [1, 2, 3], '
          '"set": {"Waypoint.waypointNumber": 3}, "children": [{"name": "Extra"}]}]}')
    write(d, "small-nested.json", '{"objects": [{"name": "A", "rotation": [0, 90, 0], "scale": [2, 2, 2], '
          '"children": [{"name": "B", "children": [{"name": "C", "components": [{"type": "BoxCollider"}, '
          '{"type": "Rigidbody"}]}]}]}]}')
    write(d, "small-limits.json", '{"objects": [{"name": "Far", "position": [3.4e38, -1e-45, 0], '
          '"components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]}')
    write(d, "small-template.json", '{"object": {"name": "T", "children": [{"template": "Kerb"}], '
          '"components": [{"type": "BoxCollider"}]}}')


def scripts():
    d = fresh("script")
    for path in sorted(glob.glob(os.path.join(ROOT, "tests", "fixtures", "scripts", "*.txt"))):
        shutil.copy(path, os.path.join(d, os.path.basename(path)))
    for path in sorted(glob.glob(os.path.join(ROOT, "assets", "demo", "*.txt"))):
        shutil.copy(path, os.path.join(d, "demo-" + os.path.basename(path)))
    write(d, "every-command.txt", "\n".join([
        "# one of each", "frames 3", "wait 0.5", "press Escape", "hold UpArrow", "release UpArrow",
        "axis Horizontal -1", "button Jump", "click /Canvas/MainPage/StartButton", "expect-scene MainMenu",
        'expect-text /Canvas/MainPage/ProgressPanel/Progress "0/10"', "expect-active /Canvas true",
        "expect-pref Mode 1", "expect-log Scene", "expect-no-log error", "set-pref ToatlMoney int 5",
        'set-pref PlayerName string "a b"', "dump", "teleport /PlayerCar 1 2 3 90", "autopilot to 10 20",
        "autopilot on", "autopilot off", "say The demo presses Start", "expect-quit", ""]))


def real_store(game, d):
    """Stores written by the game binary itself."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "s.txt")
        with open(script, "w") as f:
            f.write("frames 1\nset-pref ToatlMoney int 1500\nset-pref SaveKilomater float 12.5\n"
                    "set-pref PlayerName string Player123\nset-pref UnlockCar2 int 1\nframes 2\n")
        data = os.path.join(tmp, "data")
        subprocess.run([game, "--headless", "--data-dir", data, "--script", script], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(data, "prefs.sqlite"), os.path.join(d, "game-progress.sqlite"))
        empty = os.path.join(tmp, "empty")
        subprocess.run([game, "--headless", "--data-dir", empty, "--frames", "1"], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.copy(os.path.join(empty, "prefs.sqlite"), os.path.join(d, "game-fresh.sqlite"))


def sqlite_store(path, rows, keep_wal=False):
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute(SCHEMA)
    db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", rows)
    db.commit()
    if keep_wal:
        # Another connection holds the file open, so closing this one leaves the -wal in place.
        return db
    db.close()
    return None


def stores(game):
    d = fresh("store")
    if game:
        real_store(game, d)
    with tempfile.TemporaryDirectory() as tmp:
        rows = [("ToatlMoney", "int", 2147483647), ("Experince", "float", 50.0), ("Neg", "float", -0.0),
                ("Nan", "float", "nan"), ("PlayerName", "string", "Player\u00e9"), ("WhichLevel", "int", 11)]
        p = os.path.join(tmp, "kinds.sqlite")
        sqlite_store(p, rows)
        shutil.copy(p, os.path.join(d, "kinds.sqlite"))
        data = open(p, "rb").read()
        write(d, "truncated.sqlite", data[:len(data) * 2 // 3])
        # "WAL!", the database's length, the database, then the -wal beside it.
        w = os.path.join(tmp, "wal.sqlite")
        holder = sqlite_store(w, rows, keep_wal=True)
        reader = sqlite3.connect(w)
        reader.execute("INSERT INTO prefs VALUES ('Late', 'int', 7)")
        reader.commit()
        db_bytes = open(w, "rb").read()
        wal_bytes = open(w + "-wal", "rb").read()
        reader.close()
        holder.close()
        write(d, "with-wal.bin", b"WAL!" + struct.pack("<I", len(db_bytes)) + db_bytes + wal_bytes)


def router():
    d = fresh("router")
    f = lambda *v: struct.pack("<%df" % len(v), *v)
    # Mode byte 0: the City's graph. Then from, to, heading, penalty, two node indices.
    write(d, "city-ahead.bin", b"\x00" + f(0, 0, 0) + f(200, 0, 150) + f(0, 0, 1) + f(80) + bytes([2, 9]))
    write(d, "city-far.bin", b"\x00" + f(2e19, 0, 2e19) + f(1e30, 0, 1e30) + f(1, 0, 0) + f(80) + bytes([3, 4]))
    write(d, "city-nan.bin", b"\x00" + f(float("nan"), 0, 0) + f(0, 0, float("inf")) + f(0, 0, 0) + f(-1) + bytes([5, 5]))
    # Mode byte 1: a square of four roads and a spur.
    nodes = [(0, 0, 0), (100, 0, 0), (100, 0, 100), (0, 0, 100), (200, 0, 0)]
    edges = [(0, 1), (1, 2), (2, 3), (3, 0), (1, 4)]
    g = bytes([len(nodes)]) + b"".join(f(*n) for n in nodes) + bytes([len(edges)])
    g += b"".join(bytes([a + 2, b + 2]) for a, b in edges)
    write(d, "square.bin", b"\x01" + g + f(10, 0, -5) + f(190, 0, 3) + f(-1, 0, 0) + f(80) + bytes([2, 6]))


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else None
    scenes()
    scripts()
    stores(game)
    router()


if __name__ == "__main__":
    main()
