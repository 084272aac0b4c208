"""The component types the game registers, and the check of every scene and template file the
generators write against them.

The types come from the built game itself: `citydrive --dump-types` prints every registered
type with its fields (name, kind, default) and operations. Where the dump is read from:
  CITYDRIVE_TYPES=FILE     a dump written before (citydrive --dump-types > FILE)
  CITYDRIVE_BINARY=PATH    the game binary to run
  otherwise                build/bin/citydrive under the repository (build the game first)

A file that names a type, field or operation the game does not have fails the check with the
file, the object, the component and the name; the generators check everything before they
write anything.
"""
import json
import os
import subprocess

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")
TEMPLATES = os.path.join(ROOT, "assets", "templates")

# Keys of an object in a scene file, and the keys of a component entry that are not fields.
OBJECT_KEYS = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
               "template", "set"}
ENTRY_KEYS = {"type", "enabled"}


class CheckError(Exception):
    """One or more problems, one line each."""

    def __init__(self, problems):
        super().__init__("\n".join(problems))
        self.problems = problems


def _binary():
    given = os.environ.get("CITYDRIVE_BINARY")
    if given:
        return given
    return os.path.join(ROOT, "build", "bin", "citydrive")


def load_dump():
    path = os.environ.get("CITYDRIVE_TYPES")
    if path:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    binary = _binary()
    if not os.path.exists(binary):
        raise SystemExit("no game binary at %s to read the component types from: build the game "
                         "(cmake --build build) or set CITYDRIVE_BINARY or CITYDRIVE_TYPES" % binary)
    out = subprocess.run([binary, "--dump-types"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


class Registry:
    def __init__(self, dump):
        self.types = {t["name"]: t for t in dump["types"]}
        self.fields = {name: {f["name"]: f for f in t["fields"]} for name, t in self.types.items()}
        self.ops = {name: {o["name"]: o for o in t["operations"]} for name, t in self.types.items()}
        self.all_ops = {o for ops in self.ops.values() for o in ops}

    @classmethod
    def load(cls):
        return cls(load_dump())

    # ------------------------------------------------------------------ files

    def check_files(self, docs, templates=()):
        """docs: {label: scene or template document}. Template instances may use the names in
        `templates` (written with them) or the template files already in assets/templates."""
        known = set(templates) | {os.path.splitext(f)[0] for f in os.listdir(TEMPLATES)} \
            if os.path.isdir(TEMPLATES) else set(templates)
        problems = []
        for label, doc in docs.items():
            _Walk(self, label, known, problems).document(doc)
        if problems:
            raise CheckError(problems)

    def check_file(self, label, doc, templates=()):
        self.check_files({label: doc}, templates)


class _Walk:
    def __init__(self, registry, label, templates, problems):
        self.r = registry
        self.label = label
        self.templates = templates
        self.problems = problems

    def fail(self, where, what):
        self.problems.append("%s: %s: %s" % (self.label, where, what))

    def document(self, doc):
        if "object" in doc:
            self.object(doc["object"], "")
        for ob in doc.get("objects", []):
            self.object(ob, "")

    def object(self, ob, parent):
        name = ob.get("name", ob.get("template", "GameObject"))
        path = parent + "/" + str(name)
        where = "object " + path
        for key in ob:
            if key not in OBJECT_KEYS:
                self.fail(where, "unknown key \"%s\"" % key)
        if "template" in ob and ob["template"] not in self.templates:
            self.fail(where, "no template named \"%s\"" % ob["template"])
        for entry in ob.get("components", []):
            self.component(entry, where)
        for key, value in ob.get("set", {}).items():
            self.override(key, value, where)
        for child in ob.get("children", []):
            self.object(child, path)

    def component(self, entry, where):
        type_name = entry.get("type")
        if type_name not in self.r.types:
            self.fail(where, "unknown component type \"%s\"" % type_name)
            return
        where = "%s: component %s" % (where, type_name)
        for key, value in entry.items():
            if key in ENTRY_KEYS:
                continue
            field = self.r.fields[type_name].get(key)
            if field is None:
                self.fail(where, "unknown field \"%s\"" % key)
                continue
            self.value(field, value, "%s: field %s" % (where, key))

    def override(self, key, value, where):
        """"[child/path/]Type.field": value"""
        target = key.rsplit("/", 1)[-1]
        if "." not in target:
            self.fail(where, "an override is \"[child/path/]Type.field\", not \"%s\"" % key)
            return
        type_name, field_name = target.rsplit(".", 1)
        if type_name == "GameObject":
            # The object's own header values, which the loader sets like fields.
            if field_name not in ("active", "tag", "layer", "position", "rotation", "scale"):
                self.fail(where, "set %s: an object has no field \"%s\"" % (key, field_name))
            return
        if type_name not in self.r.types:
            self.fail(where, "set %s: unknown component type \"%s\"" % (key, type_name))
            return
        if field_name == "enabled":
            # Every component's own switch, which the loader sets like a field.
            if not isinstance(value, bool):
                self.fail(where, "set %s: enabled is true or false" % key)
            return
        field = self.r.fields[type_name].get(field_name)
        if field is None:
            self.fail(where, "set %s: component %s has no field \"%s\"" % (key, type_name, field_name))
            return
        self.value(field, value, "%s: set %s" % (where, key))

    # ------------------------------------------------------------------ values by kind

    def value(self, kind, v, where):
        k = kind.get("kind")
        if v is None:
            return
        if k == "struct":
            if isinstance(v, str) and v in kind.get("builtIn", []):
                return
            if not isinstance(v, dict):
                self.fail(where, "expected an object of fields")
                return
            fields = {f["name"]: f for f in kind["fields"]}
            for key, x in v.items():
                if key not in fields:
                    self.fail(where, "unknown field \"%s\"" % key)
                else:
                    self.value(fields[key], x, "%s.%s" % (where, key))
        elif k == "list":
            if not isinstance(v, list):
                self.fail(where, "expected a list")
                return
            for i, x in enumerate(v):
                self.value(kind["item"], x, "%s[%d]" % (where, i))
        elif k == "component":
            if isinstance(v, str) and "#" in v:
                self.type_named(v.split("#", 1)[1], where)
        elif k == "actions":
            self.actions(v, where)
        elif k == "template":
            if isinstance(v, str) and v not in self.templates:
                self.fail(where, "no template named \"%s\"" % v)
        elif k == "operation":
            if v not in self.r.all_ops:
                self.fail(where, "no component type has an operation \"%s\"" % v)
        elif "values" in kind:
            if isinstance(v, str) and v not in kind["values"]:
                self.fail(where, "unknown value \"%s\" (one of: %s)" % (v, ", ".join(kind["values"])))

    def type_named(self, type_name, where):
        if type_name not in self.r.types:
            self.fail(where, "unknown component type \"%s\"" % type_name)
            return False
        return True

    def actions(self, v, where):
        if not isinstance(v, list):
            self.fail(where, "expected a list of actions")
            return
        for i, action in enumerate(v):
            at = "%s[%d]" % (where, i)
            if not isinstance(action, dict):
                self.fail(at, "an action is {\"target\", \"op\", \"arg\"}")
                continue
            target, op = action.get("target", ""), action.get("op")
            if "#" not in target:
                if op != "SetActive":
                    self.fail(at, "an action on an object can only be \"SetActive\", not \"%s\"" % op)
                continue
            type_name = target.split("#", 1)[1]
            if self.type_named(type_name, at) and op not in self.r.ops[type_name]:
                self.fail(at, "%s has no operation \"%s\"" % (type_name, op))


def check_assets(registry=None):
    """Checks every scene and template file in assets/; returns how many there are."""
    registry = registry or Registry.load()
    docs = {}
    for folder in (SCENES, TEMPLATES):
        for f in sorted(os.listdir(folder)):
            if f.endswith(".json"):
                with open(os.path.join(folder, f), encoding="utf-8") as fh:
                    docs[os.path.relpath(os.path.join(folder, f), ROOT)] = json.load(fh)
    registry.check_files(docs)
    return len(docs)


def write_files(docs, file_text):
    """Writes every {path below the repository: document} a generator built and checked, in its
    layout, making the folders it needs."""
    for rel, doc in docs.items():
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(file_text(doc))


def run_checked(build_and_write):
    """Runs a generator's main: prints the problems and exits 1 when the check fails."""
    import sys
    try:
        build_and_write(Registry.load())
    except CheckError as e:
        for p in e.problems:
            print("error: " + p, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    # Checks every scene and template file in assets/.
    run_checked(lambda types: print("%d scene and template files match the game's types" % check_assets(types)))
