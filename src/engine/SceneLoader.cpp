/*
 * Turns the JSON of a scene or template into a tree of objects. SceneBuild parses and weighs a
 * scene file, then step() builds its top-level entries through buildObject, which calls itself for
 * children and reaches template files through Resources. References that have to wait are
 * collected in one deferred list, which resolve() runs when the tree is complete. A LoadContext
 * carries the file, object path, component and field being read, so that an error can name its
 * place; the code relies on ctx.fail and codec::wrongType not returning.
 */
#include "engine/SceneLoader.h"

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/FieldCodec.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/WorldBounds.h"

namespace citydrive {
namespace {

// The keys an object entry may have. Any other key fails the load, so a new one must be added here
// as well as read in buildObjectIn.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                   "components", "children", "template", "set"};

bool knownObjectKey(const std::string& k) {
    for (const char* x : kObjectKeys)
        if (k == x) return true;
    return false;
}

// Path lookup for references: "/A/B" from the scene root, "A/B" from the referring object,
// "." the referring object itself.
GameObject* lookup(Scene& scene, GameObject* from, std::string_view path) {
    // "../" climbs to the parent.
    while (from && (path == ".." || path.starts_with("../"))) {
        Transform* p = from->transform().parent();
        from = p ? &p->gameObject() : nullptr;
        // "../../Door" becomes "../Door" and then "Door". A bare ".." has only two characters to
        // remove and ends up empty, which below means the object reached.
        path.remove_prefix(path.size() >= 3 ? 3 : 2);
        // Climbing past a root finds nothing. Without this return the null `from` would fall
        // through to the search of the whole scene.
        if (!from) return nullptr;
    }
    if (path == "." || path.empty()) return from;
    if (path.front() == '/') return scene.findPath(path);
    if (!from) return scene.findPath(path);
    if (Transform* t = from->transform().find(path)) return &t->gameObject();
    return nullptr;
}

// The resolver may run long after this call. It holds the referring object through a Ref, which
// reads as null once that is destroyed, but the scene by plain pointer, so the scene must outlive
// it.
std::function<GameObject*(std::string_view)> resolverFor(Scene& scene, GameObject& from) {
    Scene* sc = &scene;
    Ref<GameObject> self(&from);
    return [sc, self](std::string_view path) { return lookup(*sc, self.get(), path); };
}

void readComponentFields(Component& c, const Json& entry, LoadContext& ctx) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        // The caller has dealt with these two: "type" chose the class and "enabled" went through
        // setEnabled.
        if (key == "type" || key == "enabled") continue;
        ctx.field = key;
        const FieldInfo* f = c.typeInfo()->field(key);
        if (!f) ctx.fail("unknown field");
        f->read(c, it.value(), ctx);
    }
    ctx.field.clear();
}

// Sets only what the entry names, so a template instance keeps the template's values for the rest.
// Position and scale are checked before they are stored, and a value outside the world bounds
// fails the load.
void applyTransform(GameObject& g, const Json& j, LoadContext& ctx) {
    if (j.contains("position")) {
        ctx.field = "position";
        Vec3 p;
        FieldCodec<Vec3>::read(p, j["position"], ctx);
        if (!WorldBounds::representable(p)) ctx.fail(WorldBounds::refusal(p));
        g.transform().setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        ctx.field = "rotation";
        Quat q;
        FieldCodec<Quat>::read(q, j["rotation"], ctx);
        g.transform().setLocalRotation(q);
    }
    if (j.contains("scale")) {
        ctx.field = "scale";
        Vec3 s;
        // The three floats of a Vec3 lie next to each other, so this fills s.x, s.y and s.z
        // through one pointer.
        codec::readFloats(&s.x, 3, j["scale"], ctx, true);
        if (!WorldBounds::representable(s)) ctx.fail(WorldBounds::refusal(s));
        g.transform().setLocalScale(s);
    }
    ctx.field.clear();
}

// Serves whole object entries and also the single-key objects made for "GameObject.field"
// overrides. A key that is absent leaves the object as it is, so an override of "layer" touches
// nothing else.
void applyHeader(GameObject& g, const Json& j, LoadContext& ctx) {
    if (j.contains("tag")) {
        ctx.field = "tag";
        std::string t;
        FieldCodec<std::string>::read(t, j["tag"], ctx);
        g.setTag(t);
    }
    if (j.contains("layer")) {
        ctx.field = "layer";
        int l = 0;
        FieldCodec<int>::read(l, j["layer"], ctx);
        if (l < 0 || l > 31) ctx.fail("a layer is 0 to 31");
        g.setLayer(l);
    }
    if (j.contains("active")) {
        ctx.field = "active";
        bool a = true;
        FieldCodec<bool>::read(a, j["active"], ctx);
        g.setActive(a);
    }
    ctx.field.clear();
    applyTransform(g, j, ctx);
}

// Levels of objects being built at the moment, templates' own included.
int g_nesting = 0;

// Counts a level for as long as it is in scope. The destructor also runs when a build throws, so a
// failed load does not leave the count raised for the next one. The count is global because a
// nested template is built through Resources::loadTemplate, which takes no depth.
struct NestingLevel {
    NestingLevel() { ++g_nesting; }
    ~NestingLevel() { --g_nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

} // namespace

// Gives each object its own context, so a child never starts with its parent's component or field
// name. The context ends with this call while the deferred fix-ups run later: a fix-up must carry
// its own copy of what it needs from it.
GameObject* SceneLoader::buildObject(const Json& j, Scene& scene, Transform* parent, const std::string& file,
                                     std::vector<std::function<void()>>& deferred) {
    const NestingLevel level;
    LoadContext ctx;
    ctx.file = file;
    ctx.deferred = &deferred;
    // Whatever the JSON library throws on the way is a load error too, naming where it met it.
    try {
        return buildObjectIn(j, scene, parent, deferred, ctx);
    } catch (const Json::exception& e) {
        ctx.fail(std::string("unexpected JSON: ") + e.what());
    }
}

// Puts the object into the scene first and then reads its header, components, overrides and
// children, in that order. A failure on the way leaves a half-built object in the scene;
// loadTemplate and loadText then discard the scene as a whole.
GameObject* SceneLoader::buildObjectIn(const Json& j, Scene& scene, Transform* parent,
                                       std::vector<std::function<void()>>& deferred, LoadContext& ctx) {
    const std::string& file = ctx.file;
    const std::string parentPath = parent ? parent->gameObject().path() : "";
    // The count already includes this object, so exactly kMaxNesting levels are accepted.
    if (g_nesting > kMaxNesting) {
        ctx.objectPath = parentPath + "/...";
        ctx.fail(fmt::format("objects nest deeper than {} levels (templates' own levels count too)", kMaxNesting));
    }
    if (!j.is_object()) {
        ctx.objectPath = parentPath + "/?";
        ctx.fail("an object must be a JSON object");
    }
    std::string name = "GameObject";
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            ctx.objectPath = parentPath + "/?";
            ctx.field = "name";
            codec::wrongType(j["name"], "a string", ctx);
        }
        name = j["name"].get<std::string>();
    }
    ctx.objectPath = parentPath + "/" + name;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!knownObjectKey(it.key())) ctx.fail("unknown key \"" + it.key() + "\"");

    GameObject* g = nullptr;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.field = "template";
            codec::wrongType(j["template"], "a template name", ctx);
        }
        const std::string tname = j["template"].get<std::string>();
        // For a template not yet cached this comes back into buildObject for the template's own
        // file, with g_nesting still raised by the levels above.
        const GameObject* proto = Resources::loadTemplate(tname);
        if (!proto) {
            ctx.field = "template";
            ctx.fail("no template named \"" + tname + "\" (or its file is broken; see the log)");
        }
        g = World::instantiateInto(*proto, scene, parent);
        // Without a "name" the copy keeps the template's, and the default "GameObject" put into
        // objectPath above is replaced so that later errors show the real name.
        if (j.contains("name")) g->setName(name);
        else ctx.objectPath = parentPath + "/" + g->name();
        if (j.contains("components")) {
            ctx.field = "components";
            ctx.fail("a template instance changes its components through \"set\"");
        }
    } else {
        auto owned = std::make_unique<GameObject>(name);
        g = scene.adopt(std::move(owned), parent);
    }
    // Must be set before any component field is read, since reference fields get their lookup
    // through ctx.
    ctx.resolveObject = resolverFor(scene, *g);
    applyHeader(*g, j, ctx);

    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) {
            ctx.field = "components";
            codec::wrongType(comps, "a list of components", ctx);
        }
        if (comps.size() > kMaxComponents)
            ctx.fail(fmt::format("{} components on one object; an object carries at most {}", comps.size(),
                                 kMaxComponents));
        for (const Json& entry : comps) {
            ctx.component.clear();
            ctx.field.clear();
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                ctx.fail("each component needs a \"type\" name");
            const std::string type = entry["type"].get<std::string>();
            ctx.component = type;
            auto c = TypeRegistry::create(type);
            if (!c) ctx.fail("unknown component type");
            if (entry.contains("enabled")) {
                ctx.field = "enabled";
                bool e = true;
                FieldCodec<bool>::read(e, entry["enabled"], ctx);
                c->setEnabled(e);
                ctx.field.clear();
            }
            Component* raw = c.get();
            // The fields are filled in while the component is still on its own, so the object
            // receives it with the file's values in place. If a read throws, the unique_ptr frees
            // it.
            readComponentFields(*raw, entry, ctx);
            g->addComponent(std::move(c));
        }
        ctx.component.clear();
    }

    if (j.contains("set")) {
        const Json& set = j["set"];
        if (!set.is_object()) {
            ctx.field = "set";
            codec::wrongType(set, "an object of \"path/Type.field\": value", ctx);
        }
        for (auto it = set.begin(); it != set.end(); ++it) {
            const std::string& key = it.key();
            // "Body/Door/Light.range" splits at the last dot and the last slash before it: child
            // path "Body/Door", type "Light", field "range". Searching from the end lets child
            // names contain dots. "Light.range" has no slash, so its target is the instance
            // itself.
            const auto dot = key.rfind('.');
            const auto slash = key.rfind('/', dot);
            ctx.component.clear();
            ctx.field = key;
            if (dot == std::string::npos) ctx.fail("an override is \"[child/path/]Type.field\"");
            const std::string childPath = slash == std::string::npos ? "" : key.substr(0, slash);
            const std::string type = key.substr(slash == std::string::npos ? 0 : slash + 1,
                                                dot - (slash == std::string::npos ? 0 : slash + 1));
            const std::string fieldName = key.substr(dot + 1);
            GameObject* target = g;
            if (!childPath.empty()) {
                Transform* t = g->transform().find(childPath);
                if (!t) ctx.fail("no child \"" + childPath + "\" in the template instance");
                target = &t->gameObject();
            }
            ctx.component = type;
            ctx.field = fieldName;
            if (type == "GameObject") {
                Json one = Json::object();
                one[fieldName] = it.value();
                // A copy, so that errors name the child while ctx keeps the path of the instance
                // for the next override.
                LoadContext sub = ctx;
                sub.objectPath = target->path();
                sub.component.clear();
                // applyHeader passes over keys it doesn't know, so a misspelled field would be
                // lost silently without this check.
                if (fieldName != "active" && fieldName != "tag" && fieldName != "layer" && fieldName != "position" &&
                    fieldName != "rotation" && fieldName != "scale")
                    ctx.fail("unknown object field");
                applyHeader(*target, one, sub);
                continue;
            }
            Component* c = target->getComponent(type);
            if (!c) ctx.fail("the template instance has no such component");
            if (fieldName == "enabled") {
                bool e = true;
                FieldCodec<bool>::read(e, it.value(), ctx);
                c->setEnabled(e);
                continue;
            }
            const FieldInfo* f = c->typeInfo()->field(fieldName);
            if (!f) ctx.fail("unknown field");
            LoadContext sub = ctx;
            sub.objectPath = target->path();
            // References in an override are looked up from the overridden object: "." means that
            // child, not the root of the instance.
            sub.resolveObject = resolverFor(scene, *target);
            f->read(*c, it.value(), sub);
        }
        ctx.component.clear();
        ctx.field.clear();
    }

    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) {
            ctx.field = "children";
            codec::wrongType(kids, "a list of objects", ctx);
        }
        // Built after "set" has been applied, so overrides can't reach the children listed here,
        // only those that came with the template.
        for (const Json& k : kids) buildObject(k, scene, &g->transform(), file, deferred);
    }
    return g;
}

// Must wait until all objects of the file exist, because a reference may name one that is built
// later. The list is emptied after success and after a JSON error, so the same fix-ups are not run
// again.
void SceneLoader::resolve(std::vector<std::function<void()>>& deferred) {
    // A fix-up may record more (a list of references inside a struct).
    try {
        for (std::size_t i = 0; i < deferred.size(); ++i) deferred[i]();
    } catch (const Json::exception& e) {
        deferred.clear();
        throw SceneError(std::string("resolving references: unexpected JSON: ") + e.what());
    }
    deferred.clear();
}

namespace {

// Objects an entry of a scene file builds: itself and its children, recursively (a template
// reference counts as one). Malformed children are left for buildObject to report.
std::size_t subtreeSize(const Json& j, int depth = 1) {
    // An object with two children, one of which has a child of its own, weighs 1 + 1 + 2 = 4. A
    // malformed entry still weighs 1.
    std::size_t n = 1;
    if (j.is_object() && depth <= SceneLoader::kMaxNesting) { // deeper: buildObject reports it
        const auto kids = j.find("children");
        if (kids != j.end() && kids->is_array())
            for (const Json& k : *kids) n += subtreeSize(k, depth + 1);
    }
    return n;
}

} // namespace

// Checks the outer shape of the document and weighs its entries; no object is built before step().
SceneBuild::SceneBuild(std::string sceneName, std::string fileLabel, const std::string& text) : file_(std::move(fileLabel)) {
    try {
        doc_ = Json::parse(text);
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers no double can hold (1e400) among others.
        throw SceneError(file_ + ": not valid JSON: " + e.what());
    }
    if (!doc_.is_object() || !doc_.contains("objects") || !doc_["objects"].is_array())
        throw SceneError(file_ + ": a scene file is {\"objects\": [...]}");
    // "scene" is accepted but not read here: the name comes from sceneName.
    for (auto it = doc_.begin(); it != doc_.end(); ++it)
        if (it.key() != "objects" && it.key() != "scene" && it.key() != "settings")
            throw SceneError(file_ + ": unknown key \"" + it.key() + "\"");
    scene_ = std::make_unique<Scene>(std::move(sceneName));
    if (doc_.contains("settings")) scene_->settings() = doc_["settings"];
    total_ = doc_["objects"].size();
    weights_.reserve(total_);
    for (const Json& j : doc_["objects"]) {
        weights_.push_back(subtreeSize(j));
        totalWeight_ += weights_.back();
    }
}

// Builds whole top-level entries until their weights reach maxObjects, so a call can overrun it.
// With weights 4, 8 and 3 and a limit of 10, the first call builds two entries (12) and the second
// the last one. Returns true once everything is built and the references are resolved; further
// calls then do nothing.
bool SceneBuild::step(std::size_t maxObjects) {
    const Json& objs = doc_["objects"];
    for (std::size_t spent = 0; spent < maxObjects && next_ < total_; ++next_) {
        SceneLoader::buildObject(objs[next_], *scene_, nullptr, file_, deferred_);
        spent += weights_[next_];
        builtWeight_ += weights_[next_];
    }
    if (next_ < total_) return false;
    if (!resolved_) {
        SceneLoader::resolve(deferred_);
        resolved_ = true;
    }
    return true;
}

// With a total weight of 15 and 12 built this gives 12 / 16 = 0.75. The extra one keeps the result
// below 1 until the references are resolved, and the divisor above 0 for a scene without objects.
float SceneBuild::fraction() const {
    // Resolving the references counts as one more object.
    const auto all = static_cast<float>(totalWeight_ + 1);
    return (static_cast<float>(builtWeight_) + (resolved_ ? 1.0f : 0.0f)) / all;
}

std::unique_ptr<Scene> SceneLoader::loadText(const std::string& sceneName, const std::string& fileLabel,
                                             const std::string& text) {
    SceneBuild b(sceneName, fileLabel, text);
    // No sum of weights reaches this limit, so one step builds and resolves everything before
    // take().
    b.step(SIZE_MAX);
    return b.take();
}

// A missing scene file throws, unlike a missing template, which is logged and gives nullptr.
std::unique_ptr<Scene> SceneLoader::loadFile(const std::string& sceneName) {
    const auto path = Assets::scenePath(sceneName);
    const auto text = Assets::readText(path);
    if (!text) throw SceneError("scene \"" + sceneName + "\": no scene file " + (path.empty() ? sceneName : path.string()));
    return loadText(sceneName, path.string(), *text);
}

} // namespace citydrive
