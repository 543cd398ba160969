/*
 * Lists the light's settings by name, so that code holding a Fields object can reach them.
 */
#include "platform/render/Light.h"

#include "platform/core/Fields.h"

namespace fo {

void Light::Describe(Fields& fields) {
  fields("color", color);
  fields("intensity", intensity);
  fields("shadows", shadows);
  fields("shadowStrength", shadowStrength);
  fields("shadowDistance", shadowDistance);
}

}  // namespace fo
