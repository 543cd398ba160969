/*
 * Registers the minimap's two component classes with the component registry.
 */
#include "platform/minimap/MiniMapDisplay.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterMinimapClasses() {
  RegisterComponentClass<MiniMap>();
  RegisterComponentClass<MiniMapIcon>();
}

}  // namespace fo
