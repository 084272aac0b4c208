#include "engine/TemplateRef.h"

#include <filesystem>
#include <system_error>

#include "engine/Assets.h"
#include "engine/Resources.h"

namespace citydrive {

const GameObject* TemplateRef::prototype() const { return empty() ? nullptr : Resources::loadTemplate(name); }

namespace codec {
void readTemplateRef(TemplateRef& v, const Json& j, LoadContext& ctx) {
    std::string name;
    if (!readOptionalName(j, ctx, "a template name", name) || name.empty()) {
        v.name.clear();
        return;
    }
    // Only that it exists: the template itself is built when a copy is first made (it may
    // well name the template being read).
    std::error_code ec;
    const auto path = Assets::templatePath(name);
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) ctx.fail("no template named \"" + name + "\"");
    v.name = std::move(name);
}
} // namespace codec

} // namespace citydrive
