/*
 * Works out, from the kind and size of a map box, the extra boxes that decorate it, and hangs them
 * on the box's object as child renderers. DressBox chooses the routine by kind; ground and crates
 * get nothing. A routine gathers its boxes into one Part per material, measured from the box's
 * centre along its own axes, and Attach then moves each Part's mesh into a renderer, so a Part
 * must be complete before it is attached. The object must already stand in its final place and
 * turn, because the door's side is found by bringing the map's middle into its local space.
 */
#include "app/LevelDressing.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "app/LevelData.h"
#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"

namespace fo {
namespace {

constexpr float kStorey = 3.0f;  // a storey's usual height
constexpr float kWindowWidth = 1.1f;
constexpr float kWindowHeight = 1.35f;
constexpr float kSillHeight = 0.9f;     // the window's foot above its storey's floor
constexpr float kWindowSpacing = 2.9f;  // at least, between window centres
constexpr float kDoorWidth = 1.2f;
constexpr float kDoorHeight = 2.2f;
constexpr float kPanelDepth = 0.06f;  // windows and doors stand out of the wall by half this
constexpr float kParapetHeight = 0.45f;
constexpr float kParapetWidth = 0.3f;

// The boxes of one material, in the box object's own units, merged as they are added.
struct Part {
  std::string material;
  Mesh mesh;

  void Add(Vec3 centre, Vec3 size) {
    Append(mesh, MakeBoxMesh(size), glm::translate(Mat4(1.0f), centre));
  }
};

void Attach(GameObject& object, Part& part, const MaterialTable& materials) {
  auto material = Lookup(materials, part.material);
  // A part with no boxes leaves no child either, so a building too narrow for windows gets no
  // empty "Window" object.
  if (!material || part.mesh.indices.empty()) return;
  GameObject& holder = object.AddChild(part.material);
  auto& renderer = holder.AddComponent<MeshRenderer>();
  renderer.mesh = MeshShape::kCustom;
  renderer.customMesh = std::make_shared<const Mesh>(std::move(part.mesh));
  renderer.material = std::move(material);
  renderer.isStatic = true;
}

// A facade: its outward direction in the box's units, the axis along it, its length and the
// distance from the centre to its face.
struct Facade {
  Vec3 outward;
  Vec3 along;
  float length;
  float reach;
};

void DressBuilding(GameObject& object, const LevelBox& box, const MaterialTable& materials,
                   Vec3 middle) {
  Part windows{"Window", {}};
  Part doors{"Door", {}};
  Part trim{"Trim", {}};
  Part roof{"Roof", {}};
  Part parapet{box.material, {}};
  const Vec3 half = box.size * 0.5f;
  const float bottom = -half.y;
  // Rounds to the nearest whole storey and shares the height out evenly: 7 m gives lround(2.33) =
  // 2 storeys of 3.5 m. A box under 1.5 m would round to 0 and divide by zero, hence the floor of
  // 1.
  const int storeys = std::max(1, static_cast<int>(std::lround(box.size.y / kStorey)));
  const float storey = box.size.y / static_cast<float>(storeys);

  const std::array<Facade, 4> facades{{
      {kForward, kRight, box.size.x, half.z},
      {-kForward, kRight, box.size.x, half.z},
      {kRight, kForward, box.size.z, half.x},
      {-kRight, kForward, box.size.z, half.x},
  }};
  // The door goes in the facade that looks most towards the middle of the map.
  const Vec3 to_middle = object.transform().InverseTransformPoint(middle);
  std::size_t door_facade = 0;
  for (std::size_t i = 1; i < facades.size(); ++i) {
    // Only a strictly larger value wins, so on a tie, or for a building right at the middle, the
    // earlier facade keeps the door.
    if (glm::dot(facades[i].outward, to_middle) > glm::dot(facades[door_facade].outward, to_middle))
      door_facade = i;
  }

  for (std::size_t f = 0; f < facades.size(); ++f) {
    const Facade& facade = facades[f];
    // A 10 m facade gives floor(9 / 2.9) = 3 windows, 3.33 m apart, at -3.33, 0 and 3.33. Under
    // 3.9 m the count is 0 or less, and the facade gets neither windows nor a door.
    const int count = static_cast<int>(std::floor((facade.length - 1.0f) / kWindowSpacing));
    const float spacing = count > 0 ? facade.length / static_cast<float>(count) : 0.0f;
    for (int s = 0; s < storeys; ++s) {
      const float floor_y = bottom + storey * static_cast<float>(s);
      for (int i = 0; i < count; ++i) {
        const float at = (static_cast<float>(i) + 0.5f) * spacing - facade.length * 0.5f;
        const Vec3 face = facade.outward * facade.reach + facade.along * at;
        // Outward and along may point down a negative axis; box sizes must be positive.
        const Vec3 across = glm::abs(facade.along);
        const Vec3 depth = glm::abs(facade.outward);
        // The door takes the place of one ground-floor window: the middle one of 3 (index 1), or
        // index 2 of 4, just past the middle.
        if (s == 0 && f == door_facade && i == count / 2) {
          doors.Add(face + kUp * (floor_y + kDoorHeight * 0.5f),
                    across * kDoorWidth + kUp * kDoorHeight + depth * kPanelDepth);
          trim.Add(face + kUp * (floor_y + kDoorHeight + 0.06f) + facade.outward * 0.04f,
                   across * (kDoorWidth + 0.3f) + kUp * 0.12f + depth * 0.16f);
          continue;
        }
        windows.Add(face + kUp * (floor_y + kSillHeight + kWindowHeight * 0.5f),
                    across * kWindowWidth + kUp * kWindowHeight + depth * kPanelDepth);
        // The sill's top meets the window's foot: its centre lies 0.03 below and it is 0.06 high.
        trim.Add(face + kUp * (floor_y + kSillHeight - 0.03f) + facade.outward * 0.06f,
                 across * (kWindowWidth + 0.2f) + kUp * 0.06f + depth * 0.14f);
      }
    }
    // A band of trim where each upper floor meets the one below.
    for (int s = 1; s < storeys; ++s) {
      const float y = bottom + storey * static_cast<float>(s);
      trim.Add(facade.outward * (facade.reach + 0.03f) + kUp * y,
               glm::abs(facade.along) * (facade.length + 0.06f) + kUp * 0.14f +
                   glm::abs(facade.outward) * 0.06f);
    }
    // The parapet round the roof, with a cap of trim.
    const float inner = facade.reach - kParapetWidth * 0.5f;
    // Set in by half its width, so that its outer side is flush with the wall.
    parapet.Add(facade.outward * inner + kUp * (half.y + kParapetHeight * 0.5f),
                glm::abs(facade.along) * facade.length + kUp * kParapetHeight +
                    glm::abs(facade.outward) * kParapetWidth);
    trim.Add(facade.outward * inner + kUp * (half.y + kParapetHeight + 0.04f),
             glm::abs(facade.along) * (facade.length + 0.08f) + kUp * 0.08f +
                 glm::abs(facade.outward) * (kParapetWidth + 0.08f));
  }
  // Lies on the box's top and stops 5 cm short of each wall, which hides its edges inside the
  // parapet.
  roof.Add(kUp * (half.y + 0.03f), Vec3(box.size.x - 0.1f, 0.06f, box.size.z - 0.1f));

  for (Part* part : {&windows, &doors, &trim, &roof, &parapet})
    Attach(object, *part, materials);
}

void DressWall(GameObject& object, const LevelBox& box, const MaterialTable& materials) {
  Part cap{"Trim", {}};
  cap.Add(kUp * (box.size.y * 0.5f + 0.05f), Vec3(box.size.x + 0.1f, 0.1f, box.size.z + 0.1f));
  Attach(object, cap, materials);
}

}  // namespace

void DressBox(GameObject& object, const LevelBox& box, const MaterialTable& materials,
              Vec3 middle) {
  switch (box.kind) {
    case LevelBoxKind::kBuilding:
      DressBuilding(object, box, materials, middle);
      break;
    case LevelBoxKind::kWall:
      DressWall(object, box, materials);
      break;
    case LevelBoxKind::kGround:
    case LevelBoxKind::kCrate:
      break;
  }
}

}  // namespace fo
