#!/usr/bin/env python3
"""Tests of the layer check: on a temporary copy of the sources (never the tree itself) it
passes as the tree is, and each planted breach makes it fail, naming the file, the line and
the include. Run: python3 tools/layers/check_layers_test.py (ctest runs it)."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# (what is planted, in which file, the line planted, what the report must say)
BREACHES = [
    ("engine includes the game", "src/engine/World.cpp", '#include "game/GameTypes.h"',
     'engine may not include "game/GameTypes.h"'),
    ("packages include the game", "src/packages/car/VehicleController.cpp", '#include "game/state/SavedKeys.h"',
     'packages may not include "game/state/SavedKeys.h"'),
    ("the game includes the driver", "src/game/menus/SceneLink.h", '#include "driver/Autopilot.h"',
     'game may not include "driver/Autopilot.h"'),
    ("the engine includes the driver", "src/engine/Log.h", '#  include "driver/Autopilot.h"',
     'engine may not include "driver/Autopilot.h"'),
    ("the platform includes the driver", "src/platform/SceneRenderer.cpp", '#include "driver/Teleport.h"',
     'platform may not include "driver/Teleport.h"'),
    ("the driver includes the app", "src/driver/Teleport.cpp", '#include "app/Boot.h"',
     'driver may not include "app/Boot.h"'),
    ("the game includes the app", "src/game/missions/LevelManager.cpp", '#include "app/Options.h"',
     'game may not include "app/Options.h"'),
    ("packages include SDL", "src/packages/input/TouchInput.cpp", "#include <SDL.h>",
     "packages may not include <SDL.h> (SDL belongs to platform only)"),
    ("the game includes OpenGL", "src/game/menus/ManiMenuManager.cpp", "#include <epoxy/gl.h>",
     "game may not include <epoxy/gl.h> (OpenGL belongs to platform only)"),
    ("the engine outside physics includes Bullet", "src/engine/Transform.cpp", "#include <btBulletDynamicsCommon.h>",
     "engine may not include <btBulletDynamicsCommon.h> (Bullet belongs to physics only)"),
    ("the platform includes Bullet", "src/platform/SceneRenderer.h", "#include <LinearMath/btVector3.h>",
     "platform may not include <LinearMath/btVector3.h>"),
    ("the game includes SQLite", "src/game/state/SavedProgress.cpp", "#include <sqlite3.h>",
     "game may not include <sqlite3.h>"),
    ("the game includes libcurl", "src/game/progress/GamePlayScreen.cpp", "#include <curl/curl.h>",
     "game may not include <curl/curl.h>"),
    ("a game test includes the driver", "tests/game/missions/MissionClocksTest.cpp", '#include "driver/Autopilot.h"',
     'game may not include "driver/Autopilot.h"'),
    ("an engine test includes the packages", "tests/engine/LifecycleTest.cpp", '#include "packages/input/TouchInput.h"',
     'engine may not include "packages/input/TouchInput.h"'),
]


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.copy = self.tmp.name
        for top in ("src", "tests", "bench"):
            shutil.copytree(os.path.join(ROOT, top), os.path.join(self.copy, top),
                            ignore=shutil.ignore_patterns("fixtures"))

    def tearDown(self):
        self.tmp.cleanup()

    def test_the_tree_as_it_is_keeps_to_the_table(self):
        self.assertEqual(check_layers.check(ROOT), [])
        self.assertEqual(check_layers.check(self.copy), [])

    def test_each_planted_breach_fails_naming_the_file_line_and_include(self):
        for what, rel, line, says in BREACHES:
            with self.subTest(what):
                path = os.path.join(self.copy, rel)
                with open(path) as f:
                    original = f.read()
                lines = original.split("\n")
                # Planted after the file's first line, so that the line number is known.
                lines.insert(1, line)
                with open(path, "w") as f:
                    f.write("\n".join(lines))
                try:
                    breaches = check_layers.check(self.copy)
                    self.assertEqual(len(breaches), 1, breaches)
                    self.assertIn("%s:2: %s" % (rel, says), breaches[0])
                    with contextlib.redirect_stdout(io.StringIO()):
                        self.assertEqual(check_layers.main(["check_layers.py", self.copy]), 1)
                finally:
                    with open(path, "w") as f:
                        f.write(original)
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(check_layers.main(["check_layers.py", self.copy]), 0)


if __name__ == "__main__":
    unittest.main()
