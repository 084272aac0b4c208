// Scene files: fields by name, references by path, event lists bound to operations, templates,
// instantiation, and the errors of a broken file.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"
#include "Recorder.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::HasSubstr;

namespace {

// Points the asset root at a temporary folder for the length of one test, so scenes and templates
// are written by the test that loads them. gtest builds a new fixture object per test, so no files
// carry over from one to the next.
class SceneFiles : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Scene text names components by type, so Recorder has to be registered before the first
        // load; a type the registry does not know ends the load, as the UnknownComponent case
        // shows.
        Recorder::registerOnce();
        journal().clear();
        // The old root is read before setRoot replaces it, since TearDown needs it back.
        savedRoot = Assets::root();
        std::filesystem::create_directories(assets.path() / "scenes");
        std::filesystem::create_directories(assets.path() / "templates");
        Assets::setRoot(assets.path());
    }
    // The asset root is static and outlives the fixture, so it is put back here; otherwise later
    // tests in the process would look for their assets in this test's folder.
    void TearDown() override {
        Assets::setRoot(savedRoot);
        WorldTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line loads it. An existing file is replaced. Folders are not created here:
    // rel has to start with one of the two made in SetUp.
    void writeFile(const std::string& rel, const std::string& text) {
        std::ofstream(assets.path() / rel) << text;
    }
    TempDir assets;
    std::filesystem::path savedRoot;
};

// A refers to /Holder/B and /Target, which stand later in the text, so references can only be
// resolved once all objects exist. A leading slash starts at the top of the scene, "../A" starts
// from the object holding the component, and "#Recorder" picks a component on the object found.
const char* kGood = R"({"objects": [
  {"name": "Holder", "tag": "car", "position": [1, 2, 3], "children": [
     {"name": "A", "components": [{"type": "Recorder", "label": "a", "number": 5, "amount": 2.5,
                                    "other": "/Target", "peer": "/Holder/B#Recorder", "list": [1, 2, 3],
                                    "recordSteps": false}]},
     {"name": "B", "components": [{"type": "Recorder", "label": "b", "recordSteps": false, "other": "../A"}]}
  ]},
  {"name": "Target", "active": false},
  {"name": "Ui", "components": [{"type": "Button", "onClick": [
     {"target": "/Holder/A#Recorder", "op": "SetNumber", "arg": 9},
     {"target": "/Holder/B#Recorder", "op": "SetLabel", "arg": "clicked"},
     {"target": "/Target", "op": "SetActive", "arg": true}]}]}
]})";

TEST_F(SceneFiles, FieldsReferencesAndEventListsAreSetByName) {
    loadSceneText(kGood);
    auto* a = at("/Holder/A")->getComponent<Recorder>();
    auto* b = at("/Holder/B")->getComponent<Recorder>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->number, 5);
    EXPECT_FLOAT_EQ(a->amount, 2.5f);
    EXPECT_EQ(a->other.get(), at("/Target"));
    EXPECT_EQ(a->peer.get(), b);
    EXPECT_EQ(a->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(at("/Holder")->tag(), "car");
    // A gives no position of its own, so its world position is Holder's.
    EXPECT_EQ(at("/Holder/A")->transform().position(), Vec3(1, 2, 3));
    EXPECT_FALSE(at("/Target")->activeInHierarchy());

    // One click runs all three entries: number goes from 5 to 9, the label from "b" to "clicked",
    // and the inactive Target is switched on. The last entry shows that an operation's target may
    // be an object as well as a component.
    at("/Ui")->getComponent<Button>()->click();
    EXPECT_EQ(a->number, 9);
    EXPECT_EQ(b->label, "clicked");
    EXPECT_TRUE(at("/Target")->activeInHierarchy());
}

// One broken scene and what its error has to say. The name becomes part of the gtest test name, so
// it must be unique among the cases and hold only letters, digits and underscores.
struct BrokenCase {
    const char* name;
    const char* json;
    std::vector<std::string> mustName; // fragments the one error line must hold
};

// Test listings show the case's name instead of its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenScene : public SceneFiles, public ::testing::WithParamInterface<BrokenCase> {};

// Loads a good scene, then asks for the broken one, and checks that the good one is still active
// with its object in place.
TEST_P(BrokenScene, StopsTheLoadWithOneErrorAndKeepsTheScene) {
    const auto& c = GetParam();
    writeFile("scenes/Good.json", R"({"objects": [{"name": "Stays"}]})");
    writeFile("scenes/Broken.json", c.json);
    ASSERT_TRUE(SceneManager::loadSceneNow("Good"));
    // Cleared after the good load, so that the count below covers the broken load alone.
    Log::clear();
    // The request is carried out in the next step, not in this call.
    SceneManager::loadScene("Broken");
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Good");
    EXPECT_NE(World::find("Stays"), nullptr);
    // An ASSERT, because back() on an empty log would be undefined. The failure also has to be the
    // last line logged, since that is the line searched for the fragments.
    ASSERT_EQ(Log::count("Scene load failed"), 1u);
    const std::string line = Log::lines().back();
    EXPECT_THAT(line, HasSubstr("Broken.json"));
    for (const auto& f : c.mustName) EXPECT_THAT(line, HasSubstr(f)) << c.name;
}

// Each case breaks one thing and lists the parts of the path its error must give: object,
// component, field. Indices count from zero, so the 2.5 in [1, 2.5] is list[1]. The number cases
// sit just past different limits: 3.5e38 is above the largest float (about 3.4e38),
// 18446744073709551615 is 2^64 - 1 and so above a signed 64-bit integer, and 1e400 is above the
// largest double, so it already fails as JSON and no object is named.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScene,
    ::testing::Values(
        BrokenCase{"BadJson", R"({"objects": [ {"name": "A",, } ]})", {"not valid JSON"}},
        BrokenCase{"UnknownComponent", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                   {"object /A/B", "component Nope", "unknown component type"}},
        BrokenCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "colour": 1}]}]})",
                   {"object /A", "component Recorder", "field colour", "unknown field"}},
        BrokenCase{"WrongType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "number": "five"}]}]})",
                   {"object /A", "component Recorder", "field number", "expected a whole number"}},
        BrokenCase{"WrongTypeInList", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "list": [1, 2.5]}]}]})",
                   {"field list[1]"}},
        BrokenCase{"DanglingReference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "/Missing"}]}]})",
                   {"object /A", "component Recorder", "field other", "no object at \"/Missing\""}},
        BrokenCase{"ComponentOfWrongType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "/A#Button"}]}]})",
                   {"field peer", "no component Button"}},
        BrokenCase{"UnknownOperation", R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "/A#Recorder", "op": "Pong"}]}]}]})",
                   {"component Button", "field onClick[0]", "no operation \"Pong\""}},
        BrokenCase{"WrongArgument", R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "/A#Recorder", "op": "SetNumber", "arg": "x"}]}]}]})",
                   {"field onClick[0]", "expected a whole number"}},
        BrokenCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": "red"}]})", {"object /A", "unknown key \"colour\""}},
        BrokenCase{"MissingTemplate", R"({"objects": [{"template": "Nothing", "name": "T"}]})", {"object /T", "no template named \"Nothing\""}},
        // Numbers the world cannot hold, refused where they enter with file, object and field.
        BrokenCase{"PositionBeyondFloatRange", R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [0, 1e39, 0]}]}]})",
                   {"object /A/B", "field position", "1e+39 is outside the range of a float"}},
        BrokenCase{"PositionBeyondTheWorld", R"({"objects": [{"name": "A", "position": [1e19, 1, 1e19]}]})",
                   {"object /A", "field position", "is beyond the world"}},
        BrokenCase{"ScaleBeyondFloatRange", R"({"objects": [{"name": "A", "scale": -1e39}]})", {"object /A", "field scale", "outside the range of a float"}},
        BrokenCase{"FieldBeyondFloatRange", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "amount": 3.5e38}]}]})",
                   {"component Recorder", "field amount", "outside the range of a float"}},
        BrokenCase{"WholeNumberBeyondSigned64", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "number": 18446744073709551615}]}]})",
                   {"field number", "out of range for a 32-bit integer"}},
        BrokenCase{"NumberBeyondDouble", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", {"not valid JSON"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Structures that cannot be built are refused with an error, never recursed into.
TEST_F(SceneFiles, TemplateCyclesAndDeepNestingAreErrorsNamingTheCause) {
    // Both strings start at one level and gain one per pass. With a limit of 256, deep ends at 257
    // levels, one too many, and fine at exactly 256.
    std::string deep = R"({"name": "L"})";
    for (int i = 1; i < SceneLoader::kMaxNesting + 1; ++i) deep = R"({"name": "L", "children": [)" + deep + "]}";
    std::string fine = R"({"name": "L"})";
    for (int i = 1; i < SceneLoader::kMaxNesting; ++i) fine = R"({"name": "L", "children": [)" + fine + "]}";
    std::string crowd;
    // The <= makes 1025 entries, one over the limit of 1024; a comma goes before each but the
    // first.
    for (std::size_t i = 0; i <= SceneLoader::kMaxComponents; ++i)
        crowd += std::string(i ? ", " : "") + R"({"type": "Recorder", "recordSteps": false})";
    // A chain of templates each holding the next, 200 levels of objects each: deep only together.
    writeFile("templates/Tall.json", "{\"object\": " + fine.substr(0, fine.size()) + "}");
    writeFile("templates/Self.json", R"({"object": {"name": "Self", "children": [{"template": "Self"}]}})");
    writeFile("templates/Ping.json", R"({"object": {"name": "Ping", "children": [{"template": "Pong"}]}})");
    // Ping comes back through the plain object Ball, so the cycle is only found if the chain of
    // open templates is carried down through ordinary children too.
    writeFile("templates/Pong.json", R"({"object": {"name": "Pong", "children": [{"name": "Ball", "children": [{"template": "Ping"}]}]}})");
    // Tall alone is as deep as fine, right at the limit. OnTop puts one object above it and Base
    // in the scene another, which makes 258 levels, though none of the three texts is too deep by
    // itself.
    writeFile("templates/OnTop.json", R"({"object": {"name": "OnTop", "children": [{"template": "Tall"}]}})");
    // The objects are a std::string because two of the cases are built at run time; mustSay may be
    // found on any log line, unlike the fragments of BrokenCase.
    struct Case {
        const char* name;
        std::string objects;
        std::vector<std::string> mustSay; // in the log
    };
    const Case cases[] = {
        {"a template that holds itself", R"({"template": "Self"})", {R"(Template "Self" contains itself: "Self" -> "Self")"}},
        {"templates that hold each other", R"({"template": "Ping"})",
         {R"(Template "Ping" contains itself: "Ping" -> "Pong" -> "Ping")"}},
        {"objects nested past the limit", deep, {"nest deeper than 256 levels"}},
        {"template levels counting towards the limit", R"({"name": "Base", "children": [{"template": "OnTop"}]})",
         {"nest deeper than 256 levels"}},
        {"too many components on one object", R"({"name": "Crowd", "components": [)" + crowd + "]}",
         {"object /Crowd", "1025 components on one object; an object carries at most 1024"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Templates and log lines from the previous case are dropped, so that each case reads its
        // templates anew and a count of one failure means this case's own.
        Resources::clearCache();
        Log::clear();
        // The same scene file is overwritten on each pass; a case supplies only what goes inside
        // the object list.
        writeFile("scenes/Hostile.json", R"({"objects": [)" + c.objects + "]}");
        EXPECT_FALSE(SceneManager::loadSceneNow("Hostile"));
        EXPECT_EQ(Log::count("Scene load failed"), 1u);
        for (const std::string& text : c.mustSay) EXPECT_TRUE(Log::contains(text)) << text;
    }
    // Right at the limit is fine.
    writeFile("scenes/Deep.json", R"({"objects": [)" + fine + "]}");
    EXPECT_TRUE(SceneManager::loadSceneNow("Deep"));
}

// Numbers no double can hold are a load error naming the file, never an abort.
TEST_F(SceneFiles, NumbersOutsideDoubleRangeAreALoadError) {
    // The same kind of number enters by both routes, a scene and a template, once positive and
    // once negative.
    writeFile("scenes/Huge.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    writeFile("templates/Huge.json", R"({"object": {"name": "H", "scale": [1, -1e400, 1]}})");
    EXPECT_FALSE(SceneManager::loadSceneNow("Huge"));
    EXPECT_TRUE(Log::contains("Huge.json: not valid JSON"));
    // Both files are called Huge.json, so without this the scene's line would satisfy the template
    // check as well.
    Log::clear();
    EXPECT_EQ(Resources::loadTemplate("Huge"), nullptr);
    EXPECT_TRUE(Log::contains("Huge.json: not valid JSON"));
}

// The name is only looked up when the step carries out the request, so the failure shows in the
// log and in the scene that stays active, not in a return value.
TEST_F(SceneFiles, MissingSceneFileIsAnErrorAndTheGameStays) {
    writeFile("scenes/Good.json", R"({"objects": [{"name": "Stays"}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("Good"));
    SceneManager::loadScene("NoSuchScene");
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Good");
    EXPECT_TRUE(Log::contains("NoSuchScene"));
}

TEST_F(SceneFiles, SceneNamesCannotLeaveTheScenesFolder) {
    // The file does exist where the name leads from the scenes folder, so the refusal comes from
    // the name itself and not from a missing file.
    writeFile("templates/Secret.json", R"({"objects": []})");
    EXPECT_FALSE(SceneManager::sceneExists("../templates/Secret"));
    EXPECT_FALSE(SceneManager::loadSceneNow("../templates/Secret"));
}

// Follows one template through three kinds of copy: instances in a scene, a copy of a live object,
// and an instance made by name. In each, references between Gate and Post must stay within that
// copy.
TEST_F(SceneFiles, TemplatesInstanceWithOverridesAndCopiesRemapInnerReferences) {
    // The references run both ways: Gate's "other" goes down to its child Post, and Post's "peer"
    // goes up with "..", which names an object without "#" and still yields its Recorder.
    writeFile("templates/Gate.json", R"({"object": {"name": "Gate", "components": [
        {"type": "Recorder", "label": "gate", "number": 1, "other": "Post", "recordSteps": false}],
        "children": [{"name": "Post", "components": [{"type": "Recorder", "label": "post", "peer": "..", "recordSteps": false}]}]}})");
    // Outside has a recorder, so that the reference "/Outside#Recorder" set on the copy resolves.
    writeFile("scenes/Town.json", R"({"objects": [
        {"name": "Outside", "components": [{"type": "Recorder", "label": "out", "recordSteps": false}]},
        {"template": "Gate", "name": "North Gate", "position": [0, 0, 10],
         "set": {"Recorder.number": 7, "Post/Recorder.label": "north post", "Recorder.peer": "/Outside#Recorder"},
         "children": [{"name": "Flag"}]},
        {"template": "Gate"}]})");
    // In "set", a key is an optional child path, then component and field: "Recorder.number" is on
    // the root, "Post/Recorder.label" on the child. If the load fails, its last log line is shown
    // with the test failure.
    ASSERT_TRUE(SceneManager::loadSceneNow("Town")) << Log::lines().back();
    GameObject* north = World::find("North Gate");
    // The second instance gives no name and keeps the template's, so it is found at /Gate.
    GameObject* plain = World::find("/Gate");
    ASSERT_TRUE(north && plain);
    auto* gate = north->getComponent<Recorder>();
    EXPECT_EQ(gate->number, 7);
    EXPECT_EQ(north->transform().find("Post")->gameObject().getComponent<Recorder>()->label, "north post");
    EXPECT_NE(north->transform().find("Flag"), nullptr);
    // Inner references point into the copy, outer ones stay.
    EXPECT_EQ(gate->other.get(), &north->transform().find("Post")->gameObject());
    // The template leaves Gate's peer unset; this value comes from the override and points outside
    // the instance.
    EXPECT_EQ(gate->peer.get(), World::find("Outside")->getComponent<Recorder>());
    // Still the template's 1: the 7 set on North Gate must not reach the template or its other
    // instances.
    EXPECT_EQ(plain->getComponent<Recorder>()->number, 1);
    EXPECT_EQ(plain->getComponent<Recorder>()->other.get(), &plain->transform().find("Post")->gameObject());

    // A runtime copy of a live object: its own inner references, placed where asked.
    GameObject* copy = World::instantiate(*north, Vec3(5, 0, 0), math::identity());
    auto* cg = copy->getComponent<Recorder>();
    // The copy takes the live object's current value, 7, not the template's 1.
    EXPECT_EQ(cg->number, 7);
    EXPECT_EQ(cg->other.get(), &copy->transform().find("Post")->gameObject());
    // The upward reference is remapped too: it leads to the copy's Recorder, not to North Gate's.
    EXPECT_EQ(copy->transform().find("Post")->gameObject().getComponent<Recorder>()->peer.get(), cg);
    EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 0));
    EXPECT_TRUE(copy->activeInHierarchy());

    // Resources by name make copies of the prototype, which itself never wakes.
    journal().clear();
    GameObject* fromResource = Resources::instantiate("Gate");
    ASSERT_NE(fromResource, nullptr);
    EXPECT_EQ(fromResource->name(), "Gate");
    // The journal was emptied just before, so its first entry belongs to this instance: the parent
    // wakes before its child Post. Turning recordSteps off silences only the update steps, so
    // awake is still noted.
    EXPECT_EQ(journal().front(), "gate:awake");
    EXPECT_EQ(Resources::instantiate("Nope"), nullptr);
}

// A scene of a few big groups (a city's roads, its buildings) loads over as many frames as
// its objects need, not one frame per group, so that the loading bar fills.
TEST_F(SceneFiles, BackgroundLoadSpreadsBigGroupsOverFrames) {
    std::string kids;
    for (int i = 0; i < 100; ++i) kids += std::string(i ? "," : "") + R"({"name": "K)" + std::to_string(i) + "\"}";
    // A counts 101 objects with its children. B counts 102, with its hundred one level further
    // down under Deep, so the work has to be divided below a group's direct children as well.
    writeFile("scenes/Groups.json", R"({"objects": [{"name": "A", "children": [)" + kids + R"(]}, )" +
                                        R"({"name": "B", "children": [{"name": "Deep", "children": [)" + kids + "]}]}]}");
    SceneManager::setBackgroundBudget(20);
    auto op = SceneManager::loadSceneAsync("Groups");
    op->allowSceneActivation = false;
    std::vector<float> seen;
    // The cap of 100 frames turns a load that never advances into a failed check below instead of
    // an endless loop.
    for (int frames = 0; op->progress() < 0.9f && frames < 100; ++frames) {
        step(1);
        seen.push_back(op->progress());
    }
    ASSERT_EQ(op->progress(), 0.9f);
    // Two groups of about 100 objects each: one frame part-way (near 0.45) before the end.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_GT(seen[seen.size() - 2], 0.3f);
    EXPECT_LT(seen[seen.size() - 2], 0.6f);
    op->allowSceneActivation = true;
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Groups");
    EXPECT_NE(World::find("Deep"), nullptr);
}

TEST_F(SceneFiles, BackgroundLoadReportsProgressThenHoldsAtExactlyNineTenths) {
    std::string objects;
    for (int i = 0; i < 200; ++i) objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
    writeFile("scenes/Big.json", "{\"objects\": [" + objects + "]}");
    SceneManager::setBackgroundBudget(20);
    auto op = SceneManager::loadSceneAsync("Big");
    op->allowSceneActivation = false;
    float last = -1;
    int frames = 0;
    // The checks run before each step, so they cover the state before any work as well; last
    // starts at -1 so that a progress of 0 passes the first one.
    while (op->progress() < 0.9f && frames < 100) {
        EXPECT_GE(op->progress(), last);
        EXPECT_LT(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
        last = op->progress();
        step(1);
        ++frames;
    }
    // 200 objects at 20 a frame come to about 10 frames; the bound of 5 leaves room for how the
    // work is divided.
    EXPECT_GT(frames, 5) << "200 objects at 20 a frame take several frames";
    EXPECT_EQ(op->progress(), 0.9f); // exact: the loading screen compares with ==
    // Further frames must change nothing while activation is held back.
    step(5);
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(SceneManager::activeSceneName(), "Big");
    // The flag is read in the next step, which alone takes the load from 0.9 to done and makes its
    // scene the active one.
    op->allowSceneActivation = true;
    step(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Big");
    EXPECT_NE(World::find("O199"), nullptr);
}

TEST_F(SceneFiles, ANewLoadEndsTheBackgroundLoadsAskedForBeforeIt) {
    std::string objects;
    for (int i = 0; i < 200; ++i) objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
    writeFile("scenes/Big.json", "{\"objects\": [" + objects + "]}");
    writeFile("scenes/Small.json", R"({"objects": [{"name": "S"}]})");
    SceneManager::setBackgroundBudget(20);

    // A load held at 0.9 and then a second background load: the held one ends, unbuilt.
    auto held = SceneManager::loadSceneAsync("Big");
    held->allowSceneActivation = false;
    while (held->progress() < 0.9f) step(1);
    // The held load ends within this call: the checks below run before any step. It counts as done
    // and cancelled but not as failed, so a caller can tell being replaced from a broken scene.
    auto second = SceneManager::loadSceneAsync("Small");
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(held->cancelled());
    EXPECT_FALSE(held->failed());
    EXPECT_EQ(SceneManager::backgroundLoads(), 1u);
    // Small has one object and its activation was not held back, so two frames are enough to build
    // it and switch to it.
    step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(second->cancelled());
    EXPECT_EQ(SceneManager::backgroundLoads(), 0u);

    // A load still building when a scene is loaded at once: it never replaces that scene.
    auto building = SceneManager::loadSceneAsync("Big");
    // One step builds about 20 of the 200 objects, which leaves the load part-way when the next
    // request comes.
    step(1);
    ASSERT_LT(building->progress(), 0.9f);
    SceneManager::loadScene("Small");
    // Thirty frames are far more than Big would need to finish, so a load that was still alive
    // would have shown itself by now.
    step(30);
    EXPECT_EQ(SceneManager::activeSceneName(), "Small");
    EXPECT_EQ(World::find("O0"), nullptr);
    EXPECT_TRUE(building->cancelled());
    EXPECT_EQ(SceneManager::backgroundLoads(), 0u);

    // A scene asked for at once, then another in the background in the same frame: the
    // later one comes, the first never does.
    SceneManager::loadScene("Big");
    auto later = SceneManager::loadSceneAsync("Small");
    step(30);
    // Small was already active before these two requests, so its name would prove nothing; the
    // absence of Big's first object and the state of the later load do.
    EXPECT_EQ(World::find("O0"), nullptr);
    EXPECT_TRUE(later->isDone());
    EXPECT_FALSE(later->cancelled());
}

TEST_F(SceneFiles, ObjectsMarkedToSurviveOutliveSceneLoads) {
    writeFile("scenes/One.json", R"({"objects": [{"name": "Keeper"}, {"name": "Local"}]})");
    writeFile("scenes/Two.json", R"({"objects": [{"name": "Other"}]})");
    ASSERT_TRUE(SceneManager::loadSceneNow("One"));
    // The mark has to be set before the step that carries out the next load, because that step
    // removes the old scene's unmarked objects, such as Local.
    World::dontDestroyOnLoad(*World::find("Keeper"));
    SceneManager::loadScene("Two");
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Two");
    EXPECT_NE(World::find("Keeper"), nullptr);
    EXPECT_EQ(World::find("Local"), nullptr);
    EXPECT_NE(World::find("Other"), nullptr);
}

} // namespace
