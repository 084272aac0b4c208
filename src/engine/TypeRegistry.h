#pragma once
// The registered component types: each type's name, how to make one, its fields and its
// operations by name. Scene files set fields and bind buttons and event lists to operations
// by these names. A class declares them once, in `describe` (defined in its .cpp with
// engine/TypeBuilder.h), and names itself with CITYDRIVE_COMPONENT:
//   class ManiMenuManager : public Component {
//   public:
//       CITYDRIVE_COMPONENT(ManiMenuManager);
//       static void describe(TypeBuilder<ManiMenuManager>& t);
//   };
//   void ManiMenuManager::describe(TypeBuilder<ManiMenuManager>& t) {      // ManiMenuManager.cpp
//       t.field("cars", &ManiMenuManager::cars).op("LevelChange", &ManiMenuManager::LevelChange);
//   }
//   TypeRegistry::add<ManiMenuManager>();   // registered under the name the class gives itself
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldContext.h"
#include "engine/Object.h"

namespace citydrive {

enum class ArgKind { None, Int, Float, String, Bool, Object };

struct OpArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Ref<GameObject> object;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

class JsonWriter;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(Component&, const Component&, const CloneContext&)> copy;
    // The field's value as a file would write it, and its kind's description (FieldCodec.h).
    std::function<void(const Component&, JsonWriter&)> write;
    void (*kind)(JsonWriter&) = nullptr;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    // Makes a default component of the type, with its declared steps (Component.h).
    std::function<std::unique_ptr<Component>()> create;
    unsigned char steps = Component::kAllSteps;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

class TypeRegistry {
public:
    // Registers T under T::kTypeName (see CITYDRIVE_COMPONENT); registering it again returns
    // the first registration. Two classes giving themselves one name is a programming error
    // (std::logic_error).
    template <class T>
    static TypeInfo& add();
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<const TypeInfo*> all();

    // Creates a registered component by type name (nullptr when unknown).
    static std::unique_ptr<Component> create(std::string_view name);
    // Sets the type (and the declared steps) of a component made in code, so that it can be
    // copied and bound by name.
    static void attachType(Component& c);

private:
    static TypeInfo& insert(std::unique_ptr<TypeInfo> info);
};

} // namespace citydrive
