#pragma once
// Named messages: an operation called by its registered name (TypeRegistry.h) on every
// component of an object that offers one of that name and argument kind. An object that is not
// active in the hierarchy receives nothing; a message nobody receives is not an error.
#include <string_view>

#include "engine/TypeRegistry.h"

namespace citydrive {

class GameObject;

class Messages {
public:
    // To the object's components, in their order; returns how many received it.
    static int send(GameObject& object, std::string_view operation, const OpArg& arg = {});
    // To the object, then to its parent, and so on up to the root.
    static int sendUpwards(GameObject& object, std::string_view operation, const OpArg& arg = {});

    static OpArg floatArg(float value) {
        OpArg a;
        a.kind = ArgKind::Float;
        a.f = value;
        return a;
    }
};

} // namespace citydrive
