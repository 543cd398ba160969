// References of automation scripts: what a script names to read or write.
//
//   Class.field     the field of the first component of that class in the running scene, in
//                   hierarchy order, shown or hidden; or the class's static field
//   Class#N.field   the same on the N-th (from 0) component of that class
//   npc:K.field     a field of the brain of enemy K of the running mission
//   object:NAME     the first object so named in hierarchy order; object:NAME/2/0 goes down to
//                   child 0 of its child 2
//   Class, Class#N  the object that carries that component
//   player, camera, npc:K or object:NAME followed by .position, .eulerAngles or .forward
//                   the world placement of the player's body, the main camera, enemy K's body
//                   or that object, as a vector (placements, never component fields)
//
// A position (POS) is player, camera, npc:K, object:NAME or a literal "x y z".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace fo {

enum class ScriptRefKind { kClassField, kClassObject, kNpcField, kObject, kPlacement };

// Whose placement a reference reads, and which part of it.
enum class PlacementSubject { kPlayer, kCamera, kNpc, kObject };
enum class PlacementPart { kPositionPart, kEulerAnglesPart, kForwardPart };

struct ScriptRef {
  ScriptRefKind kind = ScriptRefKind::kObject;
  std::string className;
  int index = 0;
  std::string field;
  int npc = 0;
  std::string objectName;
  std::vector<int> childPath;
  PlacementSubject subject = PlacementSubject::kObject;  // for placements
  PlacementPart part = PlacementPart::kPositionPart;
  std::string text;  // as written in the script
};

// Parses a reference; on failure returns nothing and says why in `error`.
std::optional<ScriptRef> ParseScriptRef(std::string_view text, std::string& error);

// A position: a literal point, or the position of a placement.
struct ScriptPosition {
  std::optional<Vec3> point;
  ScriptRef placement;  // when there is no point
};
std::optional<ScriptPosition> ParseScriptPosition(std::string_view text, std::string& error);

}  // namespace fo
