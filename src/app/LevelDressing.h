// What makes the map's plain boxes read as a place: buildings get storeys of windows with sills,
// a door facing the middle of the map, bands of trim between the storeys, a parapet and a roof;
// walls get a cap along their top. The details are drawn only: they are children of the box's
// object with static mesh renderers, one merged mesh per material, and carry no collider, so
// physics and navigation still see the boxes alone.
//
// The materials come from the map by name ("Window", "Door", "Trim", "Roof"); a detail whose
// material the map lacks is left out.
#pragma once

#include "app/MissionWorld.h"

namespace fo {

struct LevelBox;

// Adds the details of one box of the map to the box's object; `middle` is the point doors face.
void DressBox(GameObject& object, const LevelBox& box, const MaterialTable& materials, Vec3 middle);

}  // namespace fo
