"""The layout of the generated scene and template files: JSON with one object per line where
it fits, so that a file reads (and diffs) object by object."""
import json


def dumps(v, indent=0):
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) + indent <= 150 or not isinstance(v, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return flat
        return "[\n" + ",\n".join(pad + dumps(x, indent + 1) for x in v) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dumps(x, indent + 1) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def file_text(doc):
    """A whole generated file: the document in this layout and a final newline."""
    return dumps(doc) + "\n"
