"""Which component types the game registers, read from its sources.

The city is written in layers: a layer whose component types are not yet part of the game is
left out, so that every City.json the generator writes loads with the game as it stands.
"""
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
_ADD = re.compile(r"TypeRegistry::add<\s*(\w+)\s*>\(\)")


def registered_types():
    names = set()
    for base, _dirs, files in os.walk(os.path.join(ROOT, "src")):
        for f in files:
            if f.endswith(".cpp") or f.endswith(".h"):
                with open(os.path.join(base, f), encoding="utf-8", errors="replace") as fh:
                    names.update(_ADD.findall(fh.read()))
    return names


def template_exists(name):
    return os.path.exists(os.path.join(ROOT, "assets", "templates", name + ".json"))
