#include "engine/Guard.h"

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace citydrive::guard_detail {

void report(const Component* c, std::string_view what, const std::exception_ptr& thrown) noexcept {
    try {
        std::string where = "Exception in ";
        if (c) {
            where += c->typeName() + "." + std::string(what);
            if (c->owner()) where += " on " + c->gameObject().path();
        } else {
            where += std::string(what);
        }
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            Log::error(where + ": " + e.what());
        } catch (...) {
            Log::error(where);
        }
    } catch (...) {
        // Not even the report could be made (out of memory): nothing more to do.
    }
}

} // namespace citydrive::guard_detail
