#pragma once
// Every registered component type as JSON (what `citydrive --dump-types` prints): the types
// by name, each with its fields in the order it declares them (name, kind, default value, the
// default read from a default-made component) and its operations (name, argument kind):
//   {"types": [{"name": "Waypoint",
//               "fields": [{"name": "radius", "kind": "int", "default": 0}, ...],
//               "operations": [{"name": "...", "arg": "none"}]}, ...]}
// Argument kinds: none, int, float, string, bool, object. The scene generators check every
// type, field and operation they write against it.
#include <string>

namespace citydrive {

std::string dumpTypes();

} // namespace citydrive
