/*
 * Turns a JSON object into field values of one component. Each member name is looked up through
 * the component's own description, which yields a typed slot, and the slot's type selects the
 * Writer overload that checks the JSON value and stores it. Lists recurse through Apply, one
 * element at a time. Problems travel back as text, empty meaning success, and each level puts its
 * own position in front, so a message may read "Class.field: element 2: expected a number, got
 * ...".
 */
#include "platform/core/FieldData.h"

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputText.h"
#include "platform/core/JsonDocument.h"

namespace fo {
namespace {

using Json = nlohmann::json;

std::string Describe(const Json& value) {
  return JsonExcerpt(value);
}

// Demands exactly N numbers. A bad element leaves the earlier ones already written to out, so
// callers read into a local array and touch the field only on success.
template <std::size_t N>
bool ReadReals(const Json& value, float (&out)[N]) {
  if (!value.is_array() || value.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

// Declared ahead because Writer and Apply call each other for list elements.
std::string Apply(const FieldSlot& slot, const Json& value, const ObjectLookup& lookup);

struct Writer {
  const Json& value;
  const ObjectLookup& lookup;

  std::string Expected(const char* what) const {
    return std::string("expected ") + what + ", got " + Describe(value);
  }
  std::string operator()(int* field) const {
    // Tests how the number is stored, not its value: 3 passes, while 3.0 is parsed as a real and
    // refused.
    if (!value.is_number_integer()) return Expected("a whole number");
    *field = value.get<int>();
    return {};
  }
  std::string operator()(float* field) const {
    if (!value.is_number()) return Expected("a number");
    *field = value.get<float>();
    return {};
  }
  std::string operator()(double* field) const {
    if (!value.is_number()) return Expected("a number");
    *field = value.get<double>();
    return {};
  }
  std::string operator()(bool* field) const {
    if (!value.is_boolean()) return Expected("true or false");
    *field = value.get<bool>();
    return {};
  }
  std::string operator()(std::string* field) const {
    if (!value.is_string()) return Expected("a text");
    *field = value.get<std::string>();
    return {};
  }
  std::string operator()(Vec2* field) const {
    float parts[2];
    if (!ReadReals(value, parts)) return Expected("[x, y]");
    *field = Vec2(parts[0], parts[1]);
    return {};
  }
  std::string operator()(Vec3* field) const {
    float parts[3];
    if (!ReadReals(value, parts)) return Expected("[x, y, z]");
    *field = Vec3(parts[0], parts[1], parts[2]);
    return {};
  }
  std::string operator()(Vec4* field) const {
    float parts[4];
    if (!ReadReals(value, parts)) return Expected("[x, y, z, w]");
    *field = Vec4(parts[0], parts[1], parts[2], parts[3]);
    return {};
  }
  std::string operator()(Quat* field) const {
    float parts[4];
    if (!ReadReals(value, parts)) return Expected("[x, y, z, w]");
    *field = Quat(parts[3], parts[0], parts[1], parts[2]);
    return {};
  }
  // A null result has two meanings: JSON null is a valid empty reference, other cases are errors.
  // Callers must therefore test the problem text, not the pointer.
  GameObject* Find(std::string& problem) const {
    if (value.is_null()) return nullptr;
    if (!value.is_string()) {
      problem = Expected("the name of an object");
      return nullptr;
    }
    // Without a lookup function any name ends as "no object".
    GameObject* object = lookup ? lookup(value.get_ref<const std::string&>()) : nullptr;
    if (object == nullptr) problem = "no object " + Describe(value);
    return object;
  }
  std::string operator()(const ObjectRefSlot& slot) const {
    std::string problem;
    GameObject* object = Find(problem);
    if (!problem.empty()) return problem;
    *slot.ref = object;
    return {};
  }
  std::string operator()(const ComponentRefSlot& slot) const {
    std::string problem;
    GameObject* object = Find(problem);
    if (!problem.empty()) return problem;
    if (object == nullptr) {
      // The setter accepts null for every component type, which clears the reference.
      slot.set(slot.ref, nullptr);
      return {};
    }
    // The setter itself is the type test: it refuses a component of another type and changes
    // nothing, so the first component that fits is taken.
    for (const auto& component : object->components()) {
      if (slot.set(slot.ref, component.get())) return {};
    }
    return "object " + Describe(value) + " has no component of the field's type";
  }
  std::string operator()(const TextSlot& slot) const {
    if (!value.is_string()) return Expected("a text");
    if (!slot.fromText(slot.target, value.get_ref<const std::string&>())) {
      return "not a valid value: " + Describe(value);
    }
    return {};
  }
  std::string operator()(const ListSlot& slot) const {
    if (!value.is_array()) return Expected("a list");
    // Resizing comes first because element slots point into the list's storage. If an element
    // fails, the new size and the elements already written stay.
    slot.resize(slot.list, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      std::string problem = Apply(slot.element(slot.list, i), value[i], lookup);
      if (!problem.empty()) return "element " + std::to_string(i) + ": " + problem;
    }
    return {};
  }
};

std::string Apply(const FieldSlot& slot, const Json& value, const ObjectLookup& lookup) {
  return std::visit(Writer{value, lookup}, slot.value);
}

}  // namespace

std::string ApplyFieldData(Component& component, const nlohmann::json& data,
                           const ObjectLookup& lookup) {
  if (!data.is_object())
    return "the settings of " + std::string(component.ClassName()) + " must be an object of fields";
  // The JSON library keeps object members sorted by key, so fields are written in that order, not
  // in the order of the data file or of Describe. With bad values in "speed" and "armor", the
  // message names "armor".
  for (const auto& [name, value] : data.items()) {
    auto slot = FindField(component, name);
    if (!slot) {
      return std::string(component.ClassName()) + " has no field \"" + Excerpt(name) + "\"";
    }
    std::string problem = Apply(*slot, value, lookup);
    if (!problem.empty()) {
      return std::string(component.ClassName()) + "." + name + ": " + problem;
    }
  }
  return {};
}

}  // namespace fo
