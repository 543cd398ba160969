/*
 * Registers the source and listener components with the component registry.
 */
#include "platform/audio/Audio.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterAudioClasses() {
  RegisterComponentClass<AudioSource>();
  RegisterComponentClass<AudioListener>();
}

}  // namespace fo
