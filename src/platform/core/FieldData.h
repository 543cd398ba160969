// Settings from data files: writes a component's described fields from a JSON object, field by
// field, by the names Describe gives them. Used for level data and other scene data.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace fo {

class Component;
class GameObject;

// Finds the object a reference names in the data (the data's own naming: a path, an id).
using ObjectLookup = std::function<GameObject*(std::string_view name)>;

// Writes every member of `data` into the field of that name. Numbers, booleans and texts go to
// fields of those types; [x, y(, z(, w))] arrays to vectors; arrays to lists, element by element;
// texts to reference fields through `lookup` (an object, or the component of the field's type
// on it) and to any field that reads text (FieldText/ParseFieldText). Returns an empty text when
// all went in, else the first problem, naming the field; fields before it keep their new values.
std::string ApplyFieldData(Component& component, const nlohmann::json& data,
                           const ObjectLookup& lookup = {});

}  // namespace fo
