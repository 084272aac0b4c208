// The type dump (`citydrive --dump-types`): every registered type with its fields (kind and
// the default of a default-made component) and operations, in a fixed order; the defaults are
// values a scene file may write.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/JsonWriter.h"
#include "engine/SceneLoader.h"
#include "engine/TypeDump.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "support/TestWorld.h"
#include "Recorder.h"

using namespace citydrive;
using namespace citydrive::test;
using nlohmann::ordered_json;

namespace {

// Adds the Recorder test component to the registry on top of the usual test world, so that the
// dump holds one type whose fields and operations the tests know exactly.
class TypeDump : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Recorder::registerOnce();
    }
    // Parses into ordered_json because it keeps object keys in the order of the text, where plain
    // json would sort them.
    static ordered_json dump() { return ordered_json::parse(dumpTypes()); }
    // Returns a pointer into d, or null when no type has that name. The caller must keep d alive
    // while using it, which is why each test holds its dump in a local variable.
    static const ordered_json* typeIn(const ordered_json& d, const std::string& name) {
        for (const auto& t : d["types"])
            if (t["name"] == name) return &t;
        return nullptr;
    }
};

TEST_F(TypeDump, NamesEveryRegisteredTypeOnceInNameOrder) {
    const ordered_json d = dump();
    std::vector<std::string> names;
    for (const auto& t : d["types"]) names.push_back(t["name"]);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The sort check alone would accept equal neighbours. A set drops repeats, so the sizes match
    // only when each name occurs once.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a type twice";
    std::set<std::string> registered;
    for (const TypeInfo* t : TypeRegistry::all()) registered.insert(t->name);
    // Comparing whole sets catches both a registered type the dump leaves out and a dumped type
    // the registry does not know.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), registered);
    // Two dumps must give identical text, so nothing in the output may depend on a changing order
    // or on state left by the first call.
    EXPECT_EQ(dumpTypes(), dumpTypes());
}

TEST_F(TypeDump, FieldsCarryTheirKindAndTheDefaultOfADefaultMadeComponent) {
    const ordered_json d = dump();
    const ordered_json* recorder = typeIn(d, "Recorder");
    ASSERT_NE(recorder, nullptr);
    // One expected field of Recorder. The rows stand in the order of the dump, since the loop
    // below pairs them by index.
    struct Case {
        const char* field;
        const char* kind;
        ordered_json defaultValue;
    };
    const Case cases[] = {
        {"label", "string", "r"},      {"number", "int", 0},       {"amount", "float", 0},
        {"other", "object", nullptr},  {"peer", "component", nullptr}, {"list", "list", ordered_json::array()},
        {"recordSteps", "bool", true},
    };
    const auto& fields = (*recorder)["fields"];
    // Fatal on purpose: the loop and the fixed indices after it would otherwise read past the end
    // of a shorter field list.
    ASSERT_EQ(fields.size(), std::size(cases)) << "every field, in the order describe gives them";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].field);
        EXPECT_EQ(fields[i]["name"], cases[i].field);
        EXPECT_EQ(fields[i]["kind"], cases[i].kind);
        EXPECT_EQ(fields[i]["default"], cases[i].defaultValue);
    }
    // Indices 4 and 5 are the rows "peer" and "list" of the table above. A new row before them
    // shifts both.
    EXPECT_EQ(fields[4]["type"], "Recorder") << "a component reference names the type it wants";
    EXPECT_EQ(fields[5]["item"], ordered_json({{"kind", "int"}}));
    // The arrays are compared whole, so the order of the operations and the argument kind of each
    // count as well as their names.
    EXPECT_EQ((*recorder)["operations"],
              ordered_json::parse(R"([{"name": "Ping", "arg": "none"}, {"name": "SetNumber", "arg": "int"},
                                      {"name": "SetLabel", "arg": "string"}])"));
}

TEST_F(TypeDump, DefaultsOfStructsListsAndResourcesAreWrittenAsAFileWritesThem) {
    const ordered_json d = dump();
    const ordered_json* animator = typeIn(d, "Animator");
    const ordered_json* source = typeIn(d, "AudioSource");
    const ordered_json* button = typeIn(d, "Button");
    // Guards the dereferences below, as typeIn gives null for a type that is not in the dump.
    ASSERT_TRUE(animator && source && button);
    // Returns a copy of the field's entry, or a JSON null when the name is missing, so a
    // comparison with an expected entry then fails.
    auto field = [](const ordered_json& t, const std::string& name) {
        for (const auto& f : t["fields"])
            if (f["name"] == name) return f;
        return ordered_json();
    };
    auto names = [](const ordered_json& fields) {
        std::vector<std::string> out;
        for (const auto& f : fields) out.push_back(f["name"]);
        return out;
    };
    // The controller: a struct whose layers are a list of structs, each with its states.
    const ordered_json controller = field(*animator, "controller");
    EXPECT_EQ(controller["kind"], "struct");
    EXPECT_EQ(controller["builtIn"], ordered_json::array({"Locomotion"}));
    // Points into the local controller copy, which lives to the end of the test.
    const ordered_json* layers = nullptr;
    for (const auto& f : controller["fields"])
        if (f["name"] == "layers") layers = &f;
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ((*layers)["kind"], "list");
    EXPECT_EQ((*layers)["item"]["kind"], "struct");
    // ElementsAre also checks the order, which the index 0 ("name") in the next check relies on.
    EXPECT_THAT(names((*layers)["item"]["fields"]),
                ::testing::ElementsAre("name", "defaultState", "weight", "states", "transitions"));
    EXPECT_EQ((*layers)["item"]["fields"][0]["default"], "Base Layer") << "nested defaults from a default-made struct";
    EXPECT_EQ(field(*source, "clip"), ordered_json::parse(R"({"name": "clip", "kind": "resource", "of": "sound",
                                                               "default": null})"));
    // Floats keep their shortest text: 0.92, not 0.9200000166893005.
    EXPECT_EQ(field(*button, "highlightedColor")["default"].dump(), "[0.92,0.92,0.92,1]");
    EXPECT_EQ(field(*button, "onClick")["kind"], "actions");
}

// Every type on an inactive object (nothing wakes), every field set to the dump's default:
// the file loads, and each field writes back the value it was given. A field named like a
// component entry's own keys ("type", "enabled") is set through the object's "set" instead.
// A mesh given in code (a mesh collider's, by default) has no name a file could write.
TEST_F(TypeDump, EveryDefaultIsAValueASceneFileMayWriteAndReadsBackUnchanged) {
    const ordered_json d = dump();
    ordered_json objects = ordered_json::array();
    for (const auto& t : d["types"]) {
        const std::string type = t["name"];
        ordered_json c = {{"type", type}};
        // Collects the fields whose names clash with a component entry's own keys, under keys of
        // the form "Type.field".
        ordered_json set = ordered_json::object();
        for (const auto& f : t["fields"]) {
            const std::string field = f["name"];
            if (f["kind"] == "mesh" && f["default"] == "") continue;
            if (field == "type" || field == "enabled") set[type + "." + field] = f["default"];
            else c[field] = f["default"];
        }
        // Each object is named after its single component's type, so the second half of the test
        // can find it again at "/" plus the type name.
        objects.push_back({{"name", type}, {"active", false}, {"components", {c}}, {"set", set}});
    }
    loadSceneText(ordered_json({{"objects", objects}}).dump());
    // A fatal failure inside a helper ends only that helper, so the test has to stop itself before
    // it looks for objects that were not loaded.
    if (HasFatalFailure()) return;
    for (const auto& t : d["types"]) {
        const std::string name = t["name"];
        SCOPED_TRACE(name);
        GameObject* g = at("/" + name);
        ASSERT_NE(g, nullptr);
        Component* c = g->getComponent(name);
        ASSERT_NE(c, nullptr);
        for (const auto& f : t["fields"]) {
            SCOPED_TRACE(f["name"].get<std::string>());
            // Has to match the skip made while building the scene, since such a field was never
            // given a value there.
            if (f["kind"] == "mesh" && f["default"] == "") continue;
            const FieldInfo* info = c->typeInfo()->field(f["name"].get<std::string>());
            ASSERT_NE(info, nullptr);
            ordered_json back;
            JsonWriter out(back);
            // Writes the live component's field into back, so the value has gone from the dump
            // through the loader into the component and out again. A loss in either direction
            // shows as a difference from the default.
            info->write(*c, out);
            EXPECT_EQ(back, f["default"]);
        }
    }
}

TEST(JsonWriterTest, FloatsAreWrittenWithTheShortestTextThatReadsBackAsTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole numbers come without a decimal point, 0.1f must not show the digits of its double
    // expansion, and the last row is the largest finite float, which needs an exponent.
    const Case cases[] = {{0.1f, "0.1"}, {1.0f, "1"}, {-2.5f, "-2.5"}, {1150.0f, "1150"}, {0.92f, "0.92"},
                          {3.4028235e38f, "3.4028235e+38"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ordered_json j;
        JsonWriter out(j);
        out.value(c.value);
        EXPECT_EQ(j.dump(), c.text);
        // The text is read as a double and then narrowed. The double nearest to 0.1 is not equal
        // to 0.1f, but narrowing it gives exactly 0.1f, which is what loading a float field needs.
        EXPECT_EQ(static_cast<float>(j.get<double>()), c.value);
    }
}

} // namespace
