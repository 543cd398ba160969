/*
 * Turns the written form of a reference or a position into a ScriptRef or ScriptPosition, without
 * looking at any scene. ParseScriptRef tries placements by their suffix first, then the object:
 * and npc: prefixes, and last a class with an optional index and field. ParseScriptPosition tries
 * a literal vector first and otherwise reuses the placement parser by adding .position. Both
 * return nothing on failure and leave the reason in the caller's error string.
 */
#include "platform/automation/ScriptReference.h"

#include <cctype>

#include "platform/core/Fields.h"
#include "platform/core/InputText.h"

namespace fo {
namespace {

// The casts to unsigned char are needed because the <cctype> functions are undefined for negative
// values, which bytes above 127 are where char is signed.
bool IsIdentifier(std::string_view text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front()))) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Signs, blanks and fractions are refused before ParseInt sees the text, so "-1" and "+2" give
// nothing.
std::optional<int> ParseIndex(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return ParseInt(text);
}

// The caller must have checked the "object:" prefix, which is the 7 characters cut off here. ref
// arrives with its text, and for placements its part, already set; only the object's own members
// are filled in.
std::optional<ScriptRef> ParseObjectRef(std::string_view text, ScriptRef ref, std::string& error) {
  std::string_view rest = text.substr(7);
  // Trailing all-digit segments are the child path; the rest (slashes and all) is the name.
  std::vector<int> reversed_path;
  // Peels indices from the end: "object:Crate/2/0" yields 0, then 2, and leaves "Crate", so the
  // path is reversed below into {2, 0}. "object:a/b" stops at once and keeps "a/b" as the name.
  while (true) {
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) break;
    auto index = ParseIndex(rest.substr(slash + 1));
    if (!index) break;
    reversed_path.push_back(*index);
    rest = rest.substr(0, slash);
  }
  // "object:/3" ends up here, since taking off the index leaves nothing. "object:3" does not:
  // without a slash the digits are the name.
  if (rest.empty()) {
    error = "object reference without a name: " + Excerpt(text);
    return std::nullopt;
  }
  ref.kind = ScriptRefKind::kObject;
  ref.objectName = std::string(rest);
  ref.childPath.assign(reversed_path.rbegin(), reversed_path.rend());
  return ref;
}

std::optional<ScriptRef> ParseNpcRef(std::string_view text, ScriptRef ref, std::string& error) {
  std::string_view rest = text.substr(4);
  const std::size_t dot = rest.find('.');
  auto npc = ParseIndex(rest.substr(0, dot));
  // The missing dot must be tested before dot + 1 is used, because npos + 1 wraps to 0 and would
  // take the whole rest as the field.
  if (!npc || dot == std::string_view::npos || !IsIdentifier(rest.substr(dot + 1))) {
    error = "expected npc:K.field with K a number from 0, got " + Excerpt(text);
    return std::nullopt;
  }
  ref.kind = ScriptRefKind::kNpcField;
  ref.npc = *npc;
  ref.field = std::string(rest.substr(dot + 1));
  return ref;
}

struct PartName {
  std::string_view suffix;
  PlacementPart part;
};
constexpr PartName kPartNames[] = {{".position", PlacementPart::kPositionPart},
                                   {".eulerAngles", PlacementPart::kEulerAnglesPart},
                                   {".forward", PlacementPart::kForwardPart}};

// player.position, npc:3.forward, object:Crate 2/0.eulerAngles; nothing for anything else.
std::optional<ScriptRef> ParsePlacementRef(std::string_view text, std::string& error,
                                           bool& isPlacement) {
  // Tells the caller how to read an empty result: false means the text has another form and error
  // is untouched, true means it was a placement and error holds the reason.
  isPlacement = false;
  for (const PartName& name : kPartNames) {
    if (!text.ends_with(name.suffix)) continue;
    const std::string_view subject = text.substr(0, text.size() - name.suffix.size());
    ScriptRef ref;
    ref.text = std::string(text);
    ref.part = name.part;
    if (subject == "player" || subject == "camera") {
      isPlacement = true;
      ref.kind = ScriptRefKind::kPlacement;
      ref.subject = subject == "player" ? PlacementSubject::kPlayer : PlacementSubject::kCamera;
      return ref;
    }
    // A bad number ends the parse here, so "npc:x.forward" is reported as a faulty placement and
    // is not tried again as a field named forward.
    if (subject.starts_with("npc:")) {
      isPlacement = true;
      auto npc = ParseIndex(subject.substr(4));
      if (!npc) {
        error = "expected npc:K" + std::string(name.suffix) + " with K a number from 0, got " +
                Excerpt(text);
        return std::nullopt;
      }
      ref.kind = ScriptRefKind::kPlacement;
      ref.subject = PlacementSubject::kNpc;
      ref.npc = *npc;
      return ref;
    }
    if (subject.starts_with("object:")) {
      isPlacement = true;
      auto object = ParseObjectRef(subject, ref, error);
      if (!object) return std::nullopt;
      // ParseObjectRef has set the kind to kObject, so it has to be replaced after the call.
      object->kind = ScriptRefKind::kPlacement;
      object->subject = PlacementSubject::kObject;
      return object;
    }
  }
  // A suffix after any other subject, as in "Door.position", gets here and is then read as an
  // ordinary class field.
  return std::nullopt;
}

}  // namespace

std::optional<ScriptPosition> ParseScriptPosition(std::string_view text, std::string& error) {
  ScriptPosition position;
  if (auto point = ParseVec3(text)) {
    position.point = *point;
    return position;
  }
  bool placement = false;
  auto ref = ParsePlacementRef(std::string(text) + ".position", error, placement);
  if (!ref) {
    if (!placement) {
      error =
          "expected player, camera, npc:K, object:NAME or \"x y z\", got \"" + Excerpt(text) + "\"";
    }
    return std::nullopt;
  }
  // Puts back the text as written, so that messages do not show the added ".position".
  ref->text = std::string(text);
  position.placement = std::move(*ref);
  return position;
}

std::optional<ScriptRef> ParseScriptRef(std::string_view text, std::string& error) {
  bool placement = false;
  if (auto ref = ParsePlacementRef(text, error, placement)) return ref;
  // The reason is already in error; going on would replace it with one about another form.
  if (placement) return std::nullopt;
  ScriptRef ref;
  ref.text = std::string(text);
  if (text.starts_with("object:")) return ParseObjectRef(text, std::move(ref), error);
  if (text.starts_with("npc:")) return ParseNpcRef(text, std::move(ref), error);

  // "Door#2.open" splits into class Door, index 2 and field open. Without a dot the head is the
  // whole text, and without # the index stays 0, so Door and Door#0 mean the same component.
  const std::size_t dot = text.find('.');
  std::string_view head = text.substr(0, dot);
  const std::size_t hash = head.find('#');
  std::string_view class_name = head.substr(0, hash);
  if (!IsIdentifier(class_name)) {
    error = "not a reference: " + Excerpt(text);
    return std::nullopt;
  }
  ref.className = std::string(class_name);
  if (hash != std::string_view::npos) {
    auto index = ParseIndex(head.substr(hash + 1));
    if (!index) {
      error = "expected Class#N with N a number from 0, got " + Excerpt(text);
      return std::nullopt;
    }
    ref.index = *index;
  }
  if (dot == std::string_view::npos) {
    ref.kind = ScriptRefKind::kClassObject;
    return ref;
  }
  // Only the first dot separates, so "A.b.c" gives the field "b.c", which the identifier check
  // refuses.
  std::string_view field = text.substr(dot + 1);
  if (!IsIdentifier(field)) {
    error = "not a field name: " + Excerpt(field) + " in " + Excerpt(text);
    return std::nullopt;
  }
  ref.kind = ScriptRefKind::kClassField;
  ref.field = std::string(field);
  return ref;
}

}  // namespace fo
