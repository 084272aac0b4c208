// The world's finds (by name, by tag, by component type) answer from live indexes; after
// every sequence of wakes, hides, destroys, renames, moves and scene loads they must give
// exactly what a walk of the whole hierarchy gives, in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Component classes of the test: a base, a class derived from it, and one apart.
struct Marker : Component {};
// Derived so that a find for Marker has to return these as well, while a find for SpecialMarker
// must not return plain Markers.
struct SpecialMarker : Marker {};
struct Other : Component {};

// What a walk of the hierarchy finds: the semantics the indexes must keep.
template <class Visit>
void walk(Visit&& visit) {
    // A std::function because the visitor calls itself for the children. An object is visited
    // before its children and the children in their order, which fixes the order the finds are
    // held to.
    std::function<void(GameObject&)> go = [&](GameObject& o) {
        // Returning before the loop cuts off the whole subtree, so a shown child of a hidden
        // parent is not visited either.
        if (!o.activeInHierarchy()) return;
        visit(o);
        for (std::size_t i = 0; i < o.transform().childCount(); ++i) go(o.transform().child(i)->gameObject());
    };
    // The active scene comes first and the persistent one after it. An object kept across loads
    // therefore ranks behind the scene's own objects, even if it is older than they are.
    for (Scene* s : {&World::activeScene(), &World::persistentScene()})
        for (GameObject* r : s->roots()) go(*r);
}

// Returns each match and not just the first: the caller takes the front for find, so with two
// shown objects of one name the earlier in the walk wins.
std::vector<GameObject*> walkNamed(const std::string& name) {
    std::vector<GameObject*> out;
    walk([&](GameObject& o) {
        if (o.name() == name) out.push_back(&o);
    });
    return out;
}

std::vector<GameObject*> walkTagged(const std::string& tag) {
    std::vector<GameObject*> out;
    walk([&](GameObject& o) {
        if (o.tag() == tag) out.push_back(&o);
    });
    return out;
}

// Goes through the object's components in their own order and casts each one, so derived classes
// count and one object can contribute several entries. Whether a component is enabled plays no
// part here, unlike in the search for the first one below.
template <class T>
std::vector<T*> walkOfType() {
    std::vector<T*> out;
    walk([&](GameObject& o) {
        for (const auto& c : o.components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
}

// The single-result find differs from the list: it passes over disabled components. For each
// object just the one component that getComponent gives is considered.
template <class T>
T* walkFirstOfType() {
    T* found = nullptr;
    walk([&](GameObject& o) {
        // The walk cannot be stopped early, so the remaining objects are still visited and the
        // test of found keeps the first hit from being replaced.
        if (auto* c = o.getComponent<T>(); !found && c && c->enabled()) found = c;
    });
    return found;
}

// Every find against the walk, for the names and tags the sequences use.
void expectFindsAgreeWithAWalk() {
    // The list covers names that come and go during the sequences. "Nobody" is carried by no
    // object, which keeps the nullptr answer under test.
    for (const std::string name : {"A", "B", "Child", "Deep", "Renamed", "Lamp", "Nobody"}) {
        SCOPED_TRACE("name " + name);
        const auto all = walkNamed(name);
        EXPECT_EQ(World::find(name), all.empty() ? nullptr : all.front());
    }
    for (const std::string tag : {"Player", "car", "Untagged", "Respawn", "MainCamera", "None"}) {
        SCOPED_TRACE("tag " + tag);
        const auto all = walkTagged(tag);
        EXPECT_EQ(World::findGameObjectsWithTag(tag), all);
        EXPECT_EQ(World::findWithTag(tag), all.empty() ? nullptr : all.front());
    }
    // The lists are compared as whole vectors, so order counts as much as content. Component is
    // the base of the others and must return each component of the visited objects.
    EXPECT_EQ(World::findObjectsOfType<Marker>(), walkOfType<Marker>());
    EXPECT_EQ(World::findObjectsOfType<SpecialMarker>(), walkOfType<SpecialMarker>());
    EXPECT_EQ(World::findObjectsOfType<Other>(), walkOfType<Other>());
    EXPECT_EQ(World::findObjectsOfType<Component>(), walkOfType<Component>());
    EXPECT_EQ(World::findObjectsOfType<Light>(), walkOfType<Light>());
    EXPECT_EQ(World::findObjectOfType<Marker>(), walkFirstOfType<Marker>());
    EXPECT_EQ(World::findObjectOfType<SpecialMarker>(), walkFirstOfType<SpecialMarker>());
    EXPECT_EQ(World::findObjectOfType<Other>(), walkFirstOfType<Other>());
}

// A small world: A (Player, Marker) with Child (car, SpecialMarker) and its Deep (Marker,
// Other); B (car, Other, Marker); a second "A" (Respawn, SpecialMarker) hidden.
void buildWorld() {
    // Roots rank in the order they are created here, so a walk gives A, Child, Deep, B and, once
    // it is shown, the second A. Changing this order changes the expected answers of the
    // sequences.
    GameObject* a = World::createObject("A");
    a->setTag("Player");
    a->addComponent<Marker>();
    GameObject* child = World::createObject("Child", &a->transform());
    child->setTag("car");
    child->addComponent<SpecialMarker>();
    GameObject* deep = World::createObject("Deep", &child->transform());
    deep->addComponent<Marker>();
    deep->addComponent<Other>();
    GameObject* b = World::createObject("B");
    b->setTag("car");
    b->addComponent<Other>();
    b->addComponent<Marker>();
    // Shares its name with the first root but not its tag. While it is hidden no find may return
    // it; once it is shown, find("A") must still give the first.
    GameObject* a2 = World::createObject("A");
    a2->setTag("Respawn");
    a2->addComponent<SpecialMarker>();
    a2->setActive(false);
}

// Must reach hidden objects too, unlike World::find, since the sequences use it to show an object
// again. Callers dereference the result at once, so a path has to fit the tree as the earlier
// steps left it.
GameObject* named(const std::string& path) { return World::activeScene().findPath(path); }

// Lamp has a child of the same name with a Light of its own, so both the name and the type search
// must put the parent first. The last object is inactive from the start: its Light, its tag and
// its name must stay out of the finds after loading.
const char* const kLampScene = R"({"scene": "Lamps", "objects": [
  {"name": "Lamp", "tag": "Respawn", "components": [{"type": "Light"}], "children": [
    {"name": "Lamp", "components": [{"type": "Light"}, {"type": "MeshRenderer"}]}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "A", "tag": "car", "active": false, "components": [{"type": "Light"}]}
]})";

class WorldLookup : public WorldTest {};

// The steps are cumulative: one world runs through the whole table and each step works on what the
// previous ones left. Moving, removing or inserting a step can break the paths used further down.
TEST_F(WorldLookup, FindsAgreeWithAWalkOfTheHierarchyThroughEverySequence) {
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a fresh world", [] {}},
        {"the hidden A shown: two objects named A, tagged apart",
         [] {
             // The path /A fits both roots at this point, so the hidden one is picked out by its
             // own active flag.
             for (GameObject* r : World::activeScene().roots())
                 if (r->name() == "A" && !r->activeSelf()) r->setActive(true);
         }},
        {"a parent hidden hides its children from every find", [] { named("/A")->setActive(false); }},
        {"shown again", [] { named("/A")->setActive(true); }},
        {"a child moved under B comes after B's own components and before B's later siblings",
         [] { named("/A/Child")->transform().setParent(&named("/B")->transform()); }},
        {"moved back to the root: last among the roots", [] { named("/B/Child")->transform().setParent(nullptr); }},
        {"renamed and retagged while shown",
         [] {
             // The next line already looks the object up under its new name, so the path must
             // follow a rename at once. The finds must drop B and the old tag just as promptly.
             named("/B")->setName("Renamed");
             named("/Renamed")->setTag("Player");
         }},
        {"renamed while hidden, then shown",
         [] {
             // While it is hidden, Deep is in no find. It must come up again under the name and
             // tag it has when shown, and nothing may still answer to the old ones.
             GameObject* deep = named("/Child/Deep");
             deep->setActive(false);
             deep->setName("Lamp");
             deep->setTag("Respawn");
             deep->setActive(true);
         }},
        {"a component added to a shown object and one to a hidden one",
         [] {
             // Two opposite results from the same call: the component on the shown object has to
             // appear in the finds immediately, the one on the hidden object not at all.
             named("/Renamed")->addComponent<SpecialMarker>();
             GameObject* hidden = World::createObject("B");
             hidden->setActive(false);
             hidden->addComponent<Marker>();
         }},
        {"a component disabled is still found by type, not as the first enabled one",
         [] { named("/A")->getComponent<Marker>()->setEnabled(false); }},
        {"a component destroyed at the end of the frame",
         [] {
             // destroy waits for the end of the frame, so the step has to come before the
             // comparison with the walk.
             World::destroy(named("/Renamed")->getComponent<Other>());
             step(1);
         }},
        {"an object destroyed: gone once the frame ends, its children with it",
         [] {
             // The subtree goes as well: Deep, by now named Lamp and tagged Respawn, must vanish
             // from the finds by name, tag and type.
             World::destroy(named("/Child"));
             step(1);
         }},
        {"destroyed at once", [] { World::destroyImmediate(named("/A")); }},
        {"a copy of a tree instantiated",
         [] {
             GameObject* source = World::createObject("B");
             source->setTag("car");
             World::createObject("Child", &source->transform())->addComponent<SpecialMarker>();
             World::instantiate(*source);
         }},
        {"one kept across scene loads, then a scene file loaded",
         [] {
             // From here on /Renamed is no longer a path in the active scene. The load then
             // replaces that scene, so the finds must forget its objects and keep this one.
             World::dontDestroyOnLoad(*named("/Renamed"));
             loadSceneText(kLampScene, "Lamps");
         }},
        {"the scene loaded again: the kept object stays, the scene's objects are new",
         [] { loadSceneText(kLampScene, "Lamps"); }},
        {"the kept object hidden and the lamp's child hidden",
         [] {
             // Fetched by name because named() searches just the active scene. This works as long
             // as the object is still shown, so the find has to precede the hiding.
             World::find("Renamed")->setActive(false);
             World::activeScene().findPath("/Lamp/Lamp")->setActive(false);
         }},
    };
    // Built once, outside the loop, because the steps build on each other. The trace names the
    // step after which a find and the walk first disagreed.
    buildWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        expectFindsAgreeWithAWalk();
    }
}

TEST_F(WorldLookup, LookupVersionRisesOnlyWhenAFindCouldAnswerOtherwise) {
    buildWorld();
    step(1);
    // Read after the world is built and a frame has run, so that the changes made by creating
    // objects are not counted against the moves that follow.
    const auto before = World::lookupVersion();
    named("/A")->transform().setPosition(Vec3(1, 2, 3));
    named("/A")->getComponent<Marker>()->setEnabled(false);
    step(3);
    EXPECT_EQ(World::lookupVersion(), before) << "moving an object or disabling a component changes no find";
    named("/B")->setActive(false);
    // Asks for a higher number and not for a particular one: hiding one object may raise the
    // version by more than one.
    EXPECT_GT(World::lookupVersion(), before);
}

} // namespace
