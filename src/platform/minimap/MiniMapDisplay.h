// The minimap display: a round view from above around the player, turned with him, with marks.
// This is the folder's public header (named apart from MiniMap.h, which a file system that
// ignores case would take for the same file).
//
//   MiniMap             the display, its camera and its marks            (MiniMap.h)
//   MiniMapIcon         marks an object while shown and enabled          (MiniMapIcon.h)
//   MiniMapProjection   world points to map units, turned with the target (MiniMapProjection.h)
#pragma once

#include "platform/minimap/MiniMap.h"
#include "platform/minimap/MiniMapIcon.h"
#include "platform/minimap/MiniMapProjection.h"

namespace fo {

// Makes MiniMap and MiniMapIcon known by name to scene data and automation scripts.
void RegisterMinimapClasses();

}  // namespace fo
