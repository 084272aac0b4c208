#!/usr/bin/env python3
"""Fails when a header of the engine, the packages, the game or the driver includes the JSON
library (nlohmann/json.hpp), directly or through another header: a component's header
compiles without it, and only the sources that read or write files include engine/Json.h.

  check_json_headers.py COMPILER [-I DIR | -D NAME=VALUE ...]

Run by ctest with the compiler and flags of the build (tests/CMakeLists.txt).
"""
import concurrent.futures
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LAYERS = ["src/engine", "src/packages", "src/game", "src/driver"]
# The headers whose job is the JSON library: the library itself for .cpp files, the scene
# loader (it holds a parsed file) and the named enumerations' reader (for codec sources).
ALLOWED = {"src/engine/Json.h", "src/engine/SceneLoader.h", "src/engine/animation/NamedEnum.h"}
JSON = "nlohmann/json.hpp"


def chain(compiler, flags, header):
    """The include chain from `header` to the JSON library, or None."""
    r = subprocess.run([compiler, "-std=c++20", "-I", os.path.join(ROOT, "src")] + flags +
                       ["-E", "-H", "-x", "c++", header, "-o", os.devnull], capture_output=True, text=True)
    if r.returncode != 0:
        return ["(does not preprocess on its own: %s)" % r.stderr.strip().splitlines()[-1]]
    stack = []
    for line in r.stderr.splitlines():
        dots, _, path = line.partition(" ")
        if not dots or set(dots) != {"."}:
            continue
        depth = len(dots)
        stack = stack[:depth - 1] + [path]
        if path.endswith(JSON):
            return [os.path.relpath(p, ROOT) if p.startswith(ROOT) else p for p in stack]
    return None


def main():
    compiler, flags = sys.argv[1], sys.argv[2:]
    headers = sorted(os.path.relpath(os.path.join(base, f), ROOT)
                     for layer in LAYERS for base, _, files in os.walk(os.path.join(ROOT, layer))
                     for f in files if f.endswith(".h"))
    headers = [h for h in headers if h not in ALLOWED]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        found = list(pool.map(lambda h: (h, chain(compiler, flags, os.path.join(ROOT, h))), headers))
    bad = [(h, c) for h, c in found if c]
    for h, c in bad:
        print("error: %s includes the JSON library: %s" % (h, " -> ".join([h] + c)), file=sys.stderr)
    print("%d headers checked, %d include the JSON library" % (len(headers), len(bad)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
