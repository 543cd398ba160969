// Field descriptions: every component lists its fields once, by name, through Describe. The one
// list serves loading settings from scene data, reading and writing fields from automation
// scripts, and the debug overlay.
//
//   void Describe(Fields& fields) override {
//     fields("walkSpeed", walkSpeed);
//     fields("waypointSet", waypointSet);   // a Ref<WaypointSet>
//   }
//
// A field is handed over as a FieldSlot: a typed pointer into the component. Types beyond the
// built-in ones take part by offering FieldText(const T&) and ParseFieldText(T&, text), found by
// argument-dependent lookup.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace fo {

class Component;
class GameObject;
struct FieldSlot;

struct ObjectRefSlot {
  Ref<GameObject>* ref;
};

struct ComponentRefSlot {
  void* ref;
  Component* (*get)(const void* ref);
  bool (*set)(void* ref, Component* component);  // false when the component has another type
};

struct TextSlot {
  void* target;
  std::string (*toText)(const void* target);
  bool (*fromText)(void* target, std::string_view text);
};

struct ListSlot {
  void* list;
  std::size_t (*size)(const void* list);
  void (*resize)(void* list, std::size_t size);
  FieldSlot (*element)(void* list, std::size_t index);
};

struct FieldSlot {
  std::variant<int*, float*, double*, bool*, std::string*, Vec2*, Vec3*, Vec4*, Quat*,
               ObjectRefSlot, ComponentRefSlot, TextSlot, ListSlot>
      value;
};

template <typename T>
concept TextConvertible = requires(const T& value, T& target, std::string_view text) {
  { FieldText(value) } -> std::convertible_to<std::string>;
  { ParseFieldText(target, text) } -> std::same_as<bool>;
};

inline FieldSlot SlotOf(int& value) {
  return {&value};
}
inline FieldSlot SlotOf(float& value) {
  return {&value};
}
inline FieldSlot SlotOf(double& value) {
  return {&value};
}
inline FieldSlot SlotOf(bool& value) {
  return {&value};
}
inline FieldSlot SlotOf(std::string& value) {
  return {&value};
}
inline FieldSlot SlotOf(Vec2& value) {
  return {&value};
}
inline FieldSlot SlotOf(Vec3& value) {
  return {&value};
}
inline FieldSlot SlotOf(Vec4& value) {
  return {&value};
}
inline FieldSlot SlotOf(Quat& value) {
  return {&value};
}
inline FieldSlot SlotOf(Ref<GameObject>& value) {
  return {ObjectRefSlot{&value}};
}

template <typename T>
requires std::is_base_of_v<Component, T> FieldSlot SlotOf(Ref<T>& value) {
  return {ComponentRefSlot{
      &value, [](const void* ref) -> Component* { return static_cast<const Ref<T>*>(ref)->get(); },
      [](void* ref, Component* component) {
        T* typed = component != nullptr ? dynamic_cast<T*>(component) : nullptr;
        if (component != nullptr && typed == nullptr) return false;
        *static_cast<Ref<T>*>(ref) = typed;
        return true;
      }}};
}

template <TextConvertible T>
FieldSlot SlotOf(T& value) {
  return {TextSlot{
      &value,
      [](const void* target) -> std::string { return FieldText(*static_cast<const T*>(target)); },
      [](void* target, std::string_view text) {
        return ParseFieldText(*static_cast<T*>(target), text);
      }}};
}

template <typename T>
FieldSlot SlotOf(std::vector<T>& list) {
  return {ListSlot{
      &list, [](const void* items) { return static_cast<const std::vector<T>*>(items)->size(); },
      [](void* items, std::size_t size) { static_cast<std::vector<T>*>(items)->resize(size); },
      [](void* items, std::size_t index) {
        return SlotOf((*static_cast<std::vector<T>*>(items))[index]);
      }}};
}

class Fields {
 public:
  virtual ~Fields() = default;
  // Called once per field, in the order the component declares them.
  virtual void Visit(std::string_view name, FieldSlot slot) = 0;

  template <typename T>
  void operator()(std::string_view name, T& value) {
    Visit(name, SlotOf(value));
  }
};

// The field of that name, if the component (or a class's statics) describes one.
std::optional<FieldSlot> FindField(Component& component, std::string_view name);
std::optional<FieldSlot> FindStaticField(void (*describe)(Fields&), std::string_view name);
std::vector<std::string> FieldNames(Component& component);

// A field's value as text: integers in decimal, reals as the shortest text that reads back the
// same, booleans true/false, vectors "x y z"; a referenced component or object gives its own
// script value (a label its text, an object shown or hidden), an empty reference "none".
std::string FieldValueText(const FieldSlot& slot);
// Writes a field from text; false (and nothing changed) when the text does not fit the type.
// References are written through their target's own script value (a label's text, shown or
// hidden), since scripts cannot name new targets.
bool SetFieldFromText(const FieldSlot& slot, std::string_view text);

// Number formatting and parsing shared by everything that turns values into text.
std::string RealText(double value);
std::string RealText(float value);
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<Vec3> ParseVec3(std::string_view text);
// Labels that carry state hold integers around a separator ("3/5", "2:07", "37%"). The integer
// before the first separator (the whole text when there is none), and the one after it (nothing
// when there is none); nothing either way when the part does not read as an integer.
std::optional<int> IntBefore(std::string_view text, char separator);
std::optional<int> IntAfter(std::string_view text, char separator);

}  // namespace fo
