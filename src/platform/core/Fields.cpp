/*
 * Finds described fields by name and converts their values to and from text. A lookup runs the
 * component's Describe with a visitor that keeps the matching slot, so nothing is cached and the
 * slot points straight into the live component. Reading and writing then dispatch on the slot's
 * type through a Printer and a Writer, which must agree on the format, for instance on the order
 * of a rotation's parts. The number parsers underneath are strict: the whole text has to be
 * consumed, apart from surrounding blanks.
 */
#include "platform/core/Fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace fo {
namespace {

// Describe cannot be stopped early, so later fields are still visited but ignored; if a name is
// described twice, the first one wins. The wanted name is only a view and must outlive the finder.
class FieldFinder final : public Fields {
 public:
  explicit FieldFinder(std::string_view wanted) : wanted_(wanted) {}
  void Visit(std::string_view name, FieldSlot slot) override {
    if (!found && name == wanted_) found = slot;
  }
  std::optional<FieldSlot> found;

 private:
  std::string_view wanted_;
};

class NameLister final : public Fields {
 public:
  void Visit(std::string_view name, FieldSlot) override { names.emplace_back(name); }
  std::vector<std::string> names;
};

// Strips spaces and tabs only; a line break stays and makes the number parsers fail.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

std::string ShownText(const GameObject& object) {
  return object.activeInHierarchy() ? "shown" : "hidden";
}

// Reads up to N reals separated by blanks; all must be present and nothing may follow.
template <std::size_t N>
std::optional<std::array<float, N>> ParseReals(std::string_view text) {
  std::array<float, N> values{};
  text = Trim(text);
  for (std::size_t i = 0; i < N; ++i) {
    text = Trim(text);
    std::size_t end = text.find_first_of(" \t");
    // For the last part end is npos, so substr takes all that is left and the text becomes empty.
    // With too few parts, such as "1 2" for three reals, the third round parses an empty text and
    // fails.
    std::optional<float> value = ParseFloat(text.substr(0, end));
    if (!value) return std::nullopt;
    values[i] = *value;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  }
  // Rejects surplus parts: "1 2 3 4" is no Vec3.
  if (!Trim(text).empty()) return std::nullopt;
  return values;
}

}  // namespace

// The returned slot holds a pointer into the component and must not be used once the component is
// gone.
std::optional<FieldSlot> FindField(Component& component, std::string_view name) {
  FieldFinder finder(name);
  component.Describe(finder);
  return finder.found;
}

std::optional<FieldSlot> FindStaticField(void (*describe)(Fields&), std::string_view name) {
  // Classes without static fields are registered with a null function.
  if (describe == nullptr) return std::nullopt;
  FieldFinder finder(name);
  describe(finder);
  return finder.found;
}

std::vector<std::string> FieldNames(Component& component) {
  NameLister lister;
  component.Describe(lister);
  return lister.names;
}

std::string RealText(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Kept apart from the double overload because the shortest text depends on the type: 0.1f gives
// "0.1" here, but widened to double it would give "0.10000000149011612".
std::string RealText(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading plus sign, so it is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping before the end means trailing characters, so "12a" is refused rather than read as 12.
  // A number too large for int sets the error code and is refused as well.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan"; the finite test keeps them out of fields.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<Vec3> ParseVec3(std::string_view text) {
  auto values = ParseReals<3>(text);
  if (!values) return std::nullopt;
  return Vec3((*values)[0], (*values)[1], (*values)[2]);
}

std::optional<int> IntBefore(std::string_view text, char separator) {
  // When the separator is absent, find returns npos and substr takes the whole text, so "42" gives
  // 42 and "3/5" gives 3.
  return ParseInt(text.substr(0, text.find(separator)));
}

std::optional<int> IntAfter(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  // Leading zeros are fine, as the text is read in decimal: "2:07" gives 7. With nothing behind
  // the separator, as in "37%", the empty rest gives no value.
  return ParseInt(text.substr(at + 1));
}

std::string FieldValueText(const FieldSlot& slot) {
  struct Printer {
    // Vectors and rotations as their components separated by blanks ("1.5 -2 0").
    static std::string Reals(std::initializer_list<float> parts) {
      std::string text;
      // The blank goes in front of every part but the first, so the text has none at its end and
      // ParseReals can read it back.
      for (float part : parts)
        text += (text.empty() ? "" : " ") + RealText(part);
      return text;
    }
    std::string operator()(int* value) const { return std::to_string(*value); }
    std::string operator()(float* value) const { return RealText(*value); }
    std::string operator()(double* value) const { return RealText(*value); }
    std::string operator()(bool* value) const { return *value ? "true" : "false"; }
    std::string operator()(std::string* value) const { return *value; }
    std::string operator()(Vec2* value) const { return Reals({value->x, value->y}); }
    std::string operator()(Vec3* value) const { return Reals({value->x, value->y, value->z}); }
    std::string operator()(Vec4* value) const {
      return Reals({value->x, value->y, value->z, value->w});
    }
    // Prints w last, the order in which the Writer below and the JSON data take it.
    std::string operator()(Quat* value) const {
      return Reals({value->x, value->y, value->z, value->w});
    }
    std::string operator()(const ObjectRefSlot& slot) const {
      GameObject* object = slot.ref->get();
      return object != nullptr ? ShownText(*object) : "none";
    }
    std::string operator()(const ComponentRefSlot& slot) const {
      Component* component = slot.get(slot.ref);
      return component != nullptr ? component->ScriptValue() : "none";
    }
    std::string operator()(const TextSlot& slot) const { return slot.toText(slot.target); }
    std::string operator()(const ListSlot& slot) const {
      std::ostringstream out;
      const std::size_t count = slot.size(slot.list);
      out << "[";
      for (std::size_t i = 0; i < count; ++i) {
        // Elements go through this same function, so a list of references shows each target's own
        // value, and an empty list gives "[]".
        out << (i == 0 ? "" : ", ") << FieldValueText(slot.element(slot.list, i));
      }
      out << "]";
      return out.str();
    }
  };
  return std::visit(Printer{}, slot.value);
}

// Each number or vector overload parses the whole text into a temporary and stores it only on
// success, which is what keeps the old value when the text does not fit.
bool SetFieldFromText(const FieldSlot& slot, std::string_view text) {
  struct Writer {
    std::string_view text;
    bool operator()(int* value) const {
      auto parsed = ParseInt(text);
      if (parsed) *value = *parsed;
      return parsed.has_value();
    }
    bool operator()(float* value) const {
      auto parsed = ParseFloat(text);
      if (parsed) *value = *parsed;
      return parsed.has_value();
    }
    bool operator()(double* value) const {
      auto parsed = ParseFloat(text);
      if (parsed) *value = *parsed;
      return parsed.has_value();
    }
    bool operator()(bool* value) const {
      // Compared exactly, without trimming: " true" is refused although " 5" is a valid integer.
      if (text != "true" && text != "false") return false;
      *value = text == "true";
      return true;
    }
    bool operator()(std::string* value) const {
      *value = std::string(text);
      return true;
    }
    bool operator()(Vec2* value) const {
      auto parsed = ParseReals<2>(text);
      if (parsed) *value = Vec2((*parsed)[0], (*parsed)[1]);
      return parsed.has_value();
    }
    bool operator()(Vec3* value) const {
      auto parsed = ParseVec3(text);
      if (parsed) *value = *parsed;
      return parsed.has_value();
    }
    bool operator()(Vec4* value) const {
      auto parsed = ParseReals<4>(text);
      if (parsed) *value = Vec4((*parsed)[0], (*parsed)[1], (*parsed)[2], (*parsed)[3]);
      return parsed.has_value();
    }
    bool operator()(Quat* value) const {
      auto parsed = ParseReals<4>(text);
      // The text order is x y z w, the constructor's is w x y z, so the fourth part moves to the
      // front.
      if (parsed) *value = Quat((*parsed)[3], (*parsed)[0], (*parsed)[1], (*parsed)[2]);
      return parsed.has_value();
    }
    bool operator()(const ObjectRefSlot& slot) const {
      GameObject* object = slot.ref->get();
      // The reference itself never changes here; the text acts on the object it points to, so an
      // empty reference has nothing to write to and fails.
      if (object == nullptr || (text != "shown" && text != "hidden")) return false;
      object->SetActive(text == "shown");
      return true;
    }
    bool operator()(const ComponentRefSlot& slot) const {
      Component* component = slot.get(slot.ref);
      // The component decides whether the text suits it, and its answer is passed on as the
      // result.
      return component != nullptr && component->SetScriptValue(text);
    }
    bool operator()(const TextSlot& slot) const { return slot.fromText(slot.target, text); }
    // Lists can be shown as text but not set from it; scene data fills them through
    // ApplyFieldData.
    bool operator()(const ListSlot&) const { return false; }
  };
  return std::visit(Writer{text}, slot.value);
}

}  // namespace fo
