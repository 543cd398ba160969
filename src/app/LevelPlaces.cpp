#include "app/LevelPlaces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/LevelData.h"
#include "platform/core/InputText.h"
#include "platform/math/Rotation.h"

namespace fo {
namespace {

// Points this near a box's side count as beside it, not in it.
constexpr float kTolerance = 0.01f;
// A body's feet: what lies this far above the place it stands at is in its way (a building on the
// ground around it), what lies lower is what it stands on.
constexpr float kFeet = 0.1f;
constexpr float kBodyHeight = 2.0f;

std::string Number(float value) {
  std::ostringstream text;
  text << std::round(value * 100.0f) / 100.0f;
  return text.str();
}

std::string NameOf(const LevelData& level, std::size_t index) {
  const LevelBox& box = level.boxes[index];
  std::string name = "geometry[" + std::to_string(index) + "] (";
  if (!box.name.empty()) name += "\"" + Excerpt(box.name) + "\", ";
  return name + "a " + std::string(LevelBoxKindName(box.kind)) + ")";
}

// The point in the box's own axes, from its centre (boxes turn about y only).
Vec3 InBox(const LevelBox& box, const Vec3& point) {
  return glm::inverse(Euler(0.0f, box.yaw, 0.0f)) * (point - box.position);
}

bool OverFootprint(const LevelBox& box, const Vec3& local) {
  const Vec3 half = box.size * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
}

bool Inside(const LevelBox& box, const Vec3& local) {
  const Vec3 half = box.size * 0.5f;
  return std::abs(local.x) < half.x - kTolerance && std::abs(local.z) < half.z - kTolerance &&
         std::abs(local.y) < half.y;
}

// Why a body cannot stand at `point`, or nothing.
std::optional<std::string> WhyNotStanding(const LevelData& level, const Vec3& point) {
  const std::size_t none = level.boxes.size();
  std::size_t under = none;  // the box whose top is the highest at or below the point
  float surface = -std::numeric_limits<float>::infinity();
  bool over_anything = false;
  for (std::size_t i = 0; i < level.boxes.size(); ++i) {
    const LevelBox& box = level.boxes[i];
    const Vec3 local = InBox(box, point);
    if (Inside(box, local + Vec3(0.0f, kFeet, 0.0f))) {
      if (box.kind == LevelBoxKind::kGround) {
        return "below the ground: under the top of " + NameOf(level, i) + " at " +
               Number(box.position.y + box.size.y * 0.5f);
      }
      return "inside " + NameOf(level, i);
    }
    if (!OverFootprint(box, local)) continue;
    over_anything = true;
    const float top = box.position.y + box.size.y * 0.5f;
    if (top <= point.y + kFeet && top > surface) {
      surface = top;
      under = i;
    }
  }
  if (!over_anything) return std::string("over nothing: off the map");
  if (under == none) return std::string("below the ground: under everything of the map here");
  if (point.y - surface > kMostAboveTheSurface) {
    return "floats " + Number(point.y - surface) + " above the top of " + NameOf(level, under) +
           ", at most " + Number(kMostAboveTheSurface) + " may be";
  }
  return std::nullopt;
}

}  // namespace

std::vector<BodyPlace> BodyPlaces(const LevelData& level) {
  std::vector<BodyPlace> places;
  for (std::size_t m = 0; m < level.spawnPoints.size(); ++m) {
    places.push_back(
        {"spawnPoints[" + std::to_string(m) + "].position", level.spawnPoints[m].position});
  }
  for (std::size_t m = 0; m < level.groups.size(); ++m) {
    const std::string group = "groups[" + std::to_string(m) + "].";
    const LevelGroup& soldiers = level.groups[m];
    for (const auto& [side, list] :
         {std::pair{"enemies", &soldiers.enemies}, std::pair{"allies", &soldiers.allies}}) {
      for (std::size_t k = 0; k < list->size(); ++k) {
        const LevelEnemy& soldier = (*list)[k];
        if (soldier.route.empty()) continue;  // refused by the reader before this is asked
        places.push_back(
            {group + side + "[" + std::to_string(k) + "].route[0]", soldier.route.front()});
      }
    }
  }
  return places;
}

std::optional<MisplacedBody> FindMisplacedBody(const LevelData& level) {
  for (const BodyPlace& body : BodyPlaces(level)) {
    if (auto reason = WhyNotStanding(level, body.position)) {
      return MisplacedBody{body.place, std::move(*reason)};
    }
  }
  return std::nullopt;
}

float LevelFloorHeight(const LevelData& level) {
  float lowest = level.boxes.empty() ? 0.0f : std::numeric_limits<float>::infinity();
  for (const LevelBox& box : level.boxes)
    lowest = std::min(lowest, box.position.y - box.size.y * 0.5f);
  return lowest - kBodyHeight;
}

}  // namespace fo
