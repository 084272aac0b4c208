"""The scene generators check what they write against the component types of the built game
(run by ctest with CITYDRIVE_BINARY set to the game; see tools/scenes/registry.py)."""
import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import houseads  # noqa: E402
import menus  # noqa: E402
import registry  # noqa: E402
import vehicles  # noqa: E402
import bikeselect  # noqa: E402


def _load(name, path):
    # city.py shares its name with the city/ package of its modules: load it by path.
    import importlib.util
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


city = _load("city_generator", os.path.join(HERE, "city.py"))

MAIN_MENU = os.path.join("assets", "scenes", "MainMenu.json")
CITY = os.path.join("assets", "scenes", "City.json")


def find(objects, name):
    for ob in objects:
        if ob.get("name") == name:
            return ob
        found = find(ob.get("children", []), name)
        if found:
            return found
    return None


def component(ob, type_name):
    return next(c for c in ob["components"] if c["type"] == type_name)


class GeneratorCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dump = registry.load_dump()
        cls.types = registry.Registry(cls.dump)

    def problems(self, docs, templates=()):
        with self.assertRaises(registry.CheckError) as e:
            self.types.check_files(docs, templates)
        return e.exception.problems

    def test_what_the_generators_write_matches_the_game_and_the_committed_files(self):
        city_docs, template_names = city.documents()
        written = {}
        for generator, docs in ((menus, menus.documents()), (vehicles, vehicles.documents()),
                                (houseads, houseads.documents()), (city, city_docs),
                                (bikeselect, bikeselect.documents())):
            self.types.check_files(docs, template_names)
            written.update({rel: generator.file_text(doc) for rel, doc in docs.items()})
        for rel, text in written.items():
            with self.subTest(rel):
                with open(os.path.join(registry.ROOT, rel), encoding="utf-8") as f:
                    self.assertEqual(text, f.read(), "%s is not what its generator writes: run it again" % rel)
        # Every scene, template and road file of the game is written by a generator, and every
        # scene and template checked.
        committed = {os.path.join("assets", folder, f) for folder in ("scenes", "templates", "roads")
                     for f in os.listdir(os.path.join(registry.ROOT, "assets", folder))}
        self.assertEqual(committed, set(written))
        roads = {rel for rel in committed if rel.startswith(os.path.join("assets", "roads", ""))}
        self.assertEqual(registry.check_assets(self.types), len(committed - roads))

    def test_misspelt_names_fail_with_the_file_object_component_and_name(self):
        def main_menu(change):
            docs = menus.documents()
            doc = copy.deepcopy(docs[MAIN_MENU])
            change(doc["objects"])
            return {MAIN_MENU: doc}

        def rename_field(objects):
            manager = component(find(objects, "Menu"), "ManiMenuManager")
            manager["totalKmTxt"] = manager.pop("totalKmText")

        def misspell_type(objects):
            component(find(objects, "Menu"), "ExitConfirm")["type"] = "ExitConfrim"

        def misspell_operation(objects):
            component(find(objects, "GarageButton"), "Button")["onClick"][0]["op"] = "LevelChnage"

        def misspell_target_type(objects):
            component(find(objects, "ProfileButton"), "Button")["onClick"][0]["target"] = "/Menu#ManiMenuManger"

        def misspell_reference_type(objects):
            component(find(objects, "ButtonSound"), "BackgroundButtonSound")["audiosource"] = "/ButtonSound#AudioSorce"

        cases = [
            (rename_field, 'object /Menu: component ManiMenuManager: unknown field "totalKmTxt"'),
            (misspell_type, 'object /Menu: unknown component type "ExitConfrim"'),
            (misspell_operation, 'field onClick[0]: ManiMenuManager has no operation "LevelChnage"'),
            (misspell_target_type, 'field onClick[0]: unknown component type "ManiMenuManger"'),
            (misspell_reference_type, 'field audiosource: unknown component type "AudioSorce"'),
        ]
        for change, expected in cases:
            with self.subTest(expected):
                problems = self.problems(main_menu(change))
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])
                self.assertTrue(problems[0].startswith(MAIN_MENU + ": "))

    def test_nested_fields_overrides_values_and_templates_are_checked_too(self):
        docs, template_names = city.documents()

        def chain_entry(doc):
            chain = component(find(doc["objects"], "Mission1"), "WaypointController")
            chain["waypointList"][0]["waypointNmae"] = chain["waypointList"][0].pop("waypointName")

        def override(doc):
            find(doc["objects"], "Waypoint 1")["set"]["Waypoint.waypointNumbr"] = 1

        def enum_value(doc):
            find(doc["objects"], "Missions")["children"].append(
                {"name": "Spare", "components": [{"type": "VehicleController", "preset": "Compac"}]})

        def template(doc):
            find(doc["objects"], "Roads")["children"].append({"template": "RoadStraigt"})

        cases = [
            (chain_entry, 'field waypointList[0]: unknown field "waypointNmae"'),
            (override, 'set Waypoint.waypointNumbr: component Waypoint has no field "waypointNumbr"'),
            (enum_value, 'field preset: unknown value "Compac"'),
            (template, 'no template named "RoadStraigt"'),
        ]
        for change, expected in cases:
            with self.subTest(expected):
                doc = copy.deepcopy(docs[CITY])
                change(doc)
                problems = self.problems({CITY: doc}, template_names)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_a_generator_fails_and_writes_nothing_when_the_game_lacks_a_field_it_writes(self):
        dump = copy.deepcopy(self.dump)
        manager = next(t for t in dump["types"] if t["name"] == "ManiMenuManager")
        manager["fields"] = [f for f in manager["fields"] if f["name"] != "cars"]
        path = os.path.join(registry.ROOT, MAIN_MENU)
        before = os.stat(path).st_mtime_ns
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(dump, f)
        try:
            env = dict(os.environ, CITYDRIVE_TYPES=f.name)
            r = subprocess.run([sys.executable, os.path.join(HERE, "menus.py")], env=env, capture_output=True, text=True)
        finally:
            os.unlink(f.name)
        self.assertEqual(r.returncode, 1)
        self.assertIn('component ManiMenuManager: unknown field "cars"', r.stderr)
        self.assertEqual(os.stat(path).st_mtime_ns, before, "nothing is written when the check fails")


if __name__ == "__main__":
    unittest.main()
