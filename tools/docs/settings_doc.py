#!/usr/bin/env python3
"""Writes the table of every setting into docs/settings.md, between its markers, from the
settings the game declares (`citydrive --dump-settings`). A test fails when the two differ.
Run it from anywhere: python3 tools/docs/settings_doc.py [path/to/citydrive]  (default build/bin)
"""
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOC = os.path.join(ROOT, "docs", "settings.md")
BEGIN, END = "<!-- settings:begin -->\n", "<!-- settings:end -->"


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bin", "citydrive")
    table = subprocess.run([game, "--dump-settings"], check=True, capture_output=True, text=True).stdout
    with open(DOC, encoding="utf-8") as f:
        doc = f.read()
    start, end = doc.index(BEGIN) + len(BEGIN), doc.index(END)
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(doc[:start] + table + doc[end:])
    print(f"{os.path.relpath(DOC, ROOT)}: {table.count(chr(10)) - 2} settings")


if __name__ == "__main__":
    main()
